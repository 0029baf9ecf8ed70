/*
 * Turns an image file into the disk's plain bytes and the FAT volumes on them, and back into a
 * file. fromBytes recognises the container and describes it as extents, which pair a place on the
 * disk with a place in the file. layOut then copies the extents into disk_, and findVolumes
 * searches those bytes for a boot sector or a partition table, so it must run after layOut.
 * fileBytes uses the same extents in the other direction. Damage and unknown formats are reported
 * as ImageError, to which read adds the file's name.
 */
#include "disk/DiskImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "disk/Bytes.h"

namespace disk {

namespace {

constexpr uint64_t kLargestImage = uint64_t{2} << 30;
constexpr char kNhdSignature[] = "T98HDDIMAGE.R0";
constexpr char kNfdSignature[] = "T98FDDIMAGE.R0";
constexpr char kNfdLaterSignature[] = "T98FDDIMAGE.R1";

// NFD revision 0: a sector table of 163 tracks of 26 entries of 16 bytes after a 288-byte head.
constexpr size_t kNfdTable = 0x120;
constexpr int kNfdTracks = 163;
constexpr int kNfdSectorsPerTrack = 26;
constexpr size_t kNfdEntry = 16;
// 288 bytes of head, 163 × 26 × 16 = 67,808 bytes of table and 16 more make 68,112.
constexpr size_t kNfdHead = kNfdTable + kNfdTracks * kNfdSectorsPerTrack * kNfdEntry + 16;

// D88: a 32-byte head, then up to 164 track offsets; each sector has a 16-byte head of its own.
constexpr size_t kD88Head = 0x20;
constexpr int kD88Tracks = 164;
constexpr size_t kD88SectorHead = 16;

// The 16 partition entries of a PC-98 hard disk, in the sectors after its first.
constexpr int kPartitionEntries = 16;
constexpr size_t kPartitionEntry = 32;

bool startsWith(std::span<const uint8_t> file, const char* text) {
  const size_t n = std::strlen(text);
  return file.size() >= n && std::memcmp(file.data(), text, n) == 0;
}

// A power of two has a single bit set, so v & (v - 1) clears it: 1024 & 1023 is 0, while 1000 &
// 999 is not. Zero would pass that test too and is kept out by low.
bool powerOfTwo(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high && (v & (v - 1)) == 0; }

std::string cutBlanks(std::span<const uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// One sector as the image stores it: the record number it is sorted by, and where its data lies in
// the file, without any sector head.
struct Sector {
  uint32_t record;
  uint64_t fileOffset;
  uint32_t size;
};

// A floppy's tracks, each sectors ordered by record number, laid end to end; a missing track
// before a present one would shift every later sector, so it is refused.
std::vector<std::pair<uint64_t, uint64_t>> trackExtents(std::vector<std::vector<Sector>> tracks,
                                                        std::string_view format) {
  while (!tracks.empty() && tracks.back().empty()) tracks.pop_back();
  // Empty tracks at the end have been dropped by now, so an image that leaves out its last tracks
  // is accepted and simply gives a shorter disk.
  std::vector<std::pair<uint64_t, uint64_t>> pieces;
  for (size_t t = 0; t < tracks.size(); ++t) {
    auto& track = tracks[t];
    if (track.empty())
      throw ImageError(std::string(format) + " image: track " + std::to_string(t) +
                       " is missing before later tracks");
    // Sectors may be stored interleaved: records 1, 3, 2 in the file become 1, 2, 3 on the disk.
    std::sort(track.begin(), track.end(), [](const Sector& a, const Sector& b) { return a.record < b.record; });
    for (const auto& s : track) pieces.emplace_back(s.fileOffset, s.size);
  }
  return pieces;
}

}  // namespace

std::string_view containerName(Container container) {
  switch (container) {
    case Container::Raw:
      return "raw";
    case Container::Fdi:
      return "FDI";
    case Container::D88:
      return "D88";
    case Container::Nfd:
      return "NFD";
    case Container::Hdi:
      return "HDI";
    case Container::Nhd:
      return "NHD";
  }
  return "raw";
}

// With these values the root directory takes 192 × 32 / 1024 = 6 sectors, the data starts at
// sector 1 + 2 × 2 + 6 = 11, and 1,221 clusters remain.
Bpb floppy2hdBpb() {
  Bpb b;
  b.bytesPerSector = 1024;
  b.sectorsPerCluster = 1;
  b.reservedSectors = 1;
  b.fatCount = 2;
  b.rootEntries = 192;
  b.totalSectors = 1232;
  b.sectorsPerFat = 2;
  b.media = 0xFE;
  return b;
}

std::optional<Bpb> readBpb(std::span<const uint8_t> bytes) {
  // The size is compared first, so the bytes at 1024 can be read. They are the start of the FAT,
  // which follows one reserved sector of 1,024 bytes. A disk that does state 1,024 bytes per
  // sector goes through the normal path below.
  if (bytes.size() == kFloppy2hdBytes && bytes[1024] == 0xFE && bytes[1025] == 0xFF && bytes[1026] == 0xFF &&
      le16(bytes, 11) != 1024)
    return floppy2hdBpb();
  if (bytes.size() < 128) return std::nullopt;
  Bpb b;
  b.bytesPerSector = le16(bytes, 11);
  b.sectorsPerCluster = bytes[13];
  b.reservedSectors = le16(bytes, 14);
  b.fatCount = bytes[16];
  b.rootEntries = le16(bytes, 17);
  // A 16-bit sector count of zero means that the count is in the 32-bit field at offset 32.
  b.totalSectors = le16(bytes, 19) ? le16(bytes, 19) : le32(bytes, 32);
  b.media = bytes[21];
  b.sectorsPerFat = le16(bytes, 22);
  // These two must be checked before the Bpb methods are called, since rootSectors and
  // clusterCount divide by them.
  if (!powerOfTwo(b.bytesPerSector, 128, 4096) || !powerOfTwo(b.sectorsPerCluster, 1, 128)) return std::nullopt;
  if (b.reservedSectors == 0 || b.fatCount < 1 || b.fatCount > 2 || b.rootEntries == 0 || b.sectorsPerFat == 0)
    return std::nullopt;
  // The comparison with firstDataSector comes before clusterCount, whose unsigned subtraction
  // would otherwise wrap to a huge count.
  if (b.media < 0xF0 || b.totalSectors <= b.firstDataSector() || b.clusterCount() == 0) return std::nullopt;
  const uint64_t clusters = b.clusterCount();
  if (clusters >= 65525) return std::nullopt;  // FAT32: never written by MS-DOS for the PC-98
  const uint64_t fatBytes = uint64_t{b.sectorsPerFat} * b.bytesPerSector;
  // A FAT12 entry takes one and a half bytes, a FAT16 entry two. The 2HD floppy's 2,048-byte FAT
  // holds 1,365 entries, enough for its 1,221 clusters and the two reserved entries before cluster
  // 2.
  const uint64_t entries = b.fat12() ? fatBytes * 2 / 3 : fatBytes / 2;
  if (entries < clusters + 2) return std::nullopt;
  // The first FAT entry repeats the media byte: the surest sign that this is a FAT at all.
  const uint64_t fat = uint64_t{b.reservedSectors} * b.bytesPerSector;
  if (fat >= bytes.size() || bytes[fat] != b.media) return std::nullopt;
  return b;
}

DiskImage DiskImage::read(const std::filesystem::path& file) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before fstat
  // could refuse it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ImageError(file.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw ImageError(file.string() + ": not a regular file");
  }
  // The limit is tested before the buffer of that size is allocated.
  if (static_cast<uint64_t>(info.st_size) > kLargestImage) {
    ::close(fd);
    throw ImageError(file.string() + ": larger than the 2 GiB a PC-98 disk image can be");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t got = 0;
  // A read may return fewer bytes than asked, so the loop goes on until the buffer is full. An
  // interrupted call is repeated; a result of 0 means that the file has shrunk since fstat.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The error number is saved first because close may change errno.
      const int error = n < 0 ? errno : 0;
      ::close(fd);
      throw ImageError(file.string() + ": " + (error ? std::strerror(error) : "shorter than it was a moment ago"));
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  try {
    return fromBytes(std::move(bytes));
  } catch (const ImageError& e) {
    throw ImageError(file.string() + ": " + e.what());
  }
}

// The formats with a signature are tried first, then D88 and the Anex86 header, which are known
// only by fields that fit together. What matches none of them is taken as raw, and findVolumes
// decides whether it is a disk at all.
DiskImage DiskImage::fromBytes(std::vector<uint8_t> file) {
  DiskImage image;
  image.file_ = std::move(file);
  const std::span<const uint8_t> f(image.file_);
  const uint64_t size = f.size();
  std::vector<Extent> extents;
  // These stay zero for D88, NFD and raw images, and findVolumes then looks for no partition
  // table.
  uint32_t heads = 0, sectorsPerTrack = 0, sectorBytes = 0;

  if (startsWith(f, kNhdSignature)) {
    image.container_ = Container::Nhd;
    if (size < 0x120) throw ImageError("NHD image: the header is cut short");
    const uint64_t head = le32(f, 0x110);
    const uint64_t cylinders = le32(f, 0x114);
    heads = le16(f, 0x118);
    sectorsPerTrack = le16(f, 0x11A);
    sectorBytes = le16(f, 0x11C);
    if (head < 0x120 || !powerOfTwo(sectorBytes, 128, 4096) || heads == 0 || sectorsPerTrack == 0 || cylinders == 0)
      throw ImageError("NHD image: the header's geometry makes no sense");
    const uint64_t data = cylinders * heads * sectorsPerTrack * sectorBytes;
    // Bytes after the promised data are allowed; they belong to no extent, and fileBytes returns
    // them unchanged.
    if (head > size || data > size - head)
      throw ImageError("NHD image: truncated (the header promises " + std::to_string(head + data) +
                       " bytes, the file has " + std::to_string(size) + ")");
    extents.push_back({0, head, data});
  } else if (startsWith(f, kNfdLaterSignature)) {
    throw ImageError("an NFD image of revision 1, which this reader does not take (revision 0 only)");
  } else if (startsWith(f, kNfdSignature)) {
    image.container_ = Container::Nfd;
    if (size < kNfdHead) throw ImageError("NFD image: the sector table is cut short");
    const uint64_t head = le32(f, 0x110);
    if (head < kNfdHead || head > size) throw ImageError("NFD image: the header size makes no sense");
    std::vector<std::vector<Sector>> tracks(kNfdTracks);
    // The table gives no file offsets: the sectors' data follow the head without gaps, in table
    // order. So `at` advances by the size of each used entry, and an entry marked FFh takes no
    // space.
    uint64_t at = head;
    for (int t = 0; t < kNfdTracks; ++t) {
      for (int s = 0; s < kNfdSectorsPerTrack; ++s) {
        const size_t e = kNfdTable + (static_cast<size_t>(t) * kNfdSectorsPerTrack + s) * kNfdEntry;
        if (f[e] == 0xFF) continue;
        if (f[e + 3] > 6) throw ImageError("NFD image: a sector of size code " + std::to_string(f[e + 3]));
        // The size code counts doublings of 128 bytes: code 2 gives 512 and code 3 gives 1,024.
        const uint32_t bytes = 128u << f[e + 3];
        // `at` never exceeds size, since each step is checked here before it is taken, so the
        // subtraction cannot wrap.
        if (bytes > size - at) throw ImageError("NFD image: truncated within track " + std::to_string(t));
        tracks[t].push_back({f[e + 2], at, bytes});
        at += bytes;
      }
    }
    // Sectors get their disk positions only now, after sorting, by adding up the sizes of those
    // before them.
    uint64_t diskAt = 0;
    for (auto [offset, bytes] : trackExtents(std::move(tracks), "NFD")) {
      extents.push_back({diskAt, offset, bytes});
      diskAt += bytes;
    }
  } else if (size >= kD88Head + 4 && le32(f, 0x1C) == size && (f[0x1B] & 0x0F) == 0 && f[0x1B] <= 0x40) {
    // There is no signature to test, so the size field at 1Ch must equal the file's size, and the
    // byte at 1Bh must be a multiple of 10h up to 40h.
    image.container_ = Container::D88;
    // The table ends where the first track begins (some writers keep fewer than 164 entries).
    const uint64_t fullTable = std::min<uint64_t>(kD88Head + kD88Tracks * 4, size);
    uint64_t tableEnd = fullTable;
    // The lowest nonzero offset marks the end of the table. A first track at 2A0h (672) leaves
    // (672 - 32) / 4 = 160 entries, and what follows is not read as offsets.
    for (size_t e = kD88Head; e + 4 <= fullTable; e += 4) {
      const uint64_t start = le32(f, e);
      if (start != 0 && start < tableEnd) tableEnd = start;
    }
    if (tableEnd < kD88Head + 4) throw ImageError("D88 image: the track table makes no sense");
    std::vector<uint64_t> starts;
    for (size_t e = kD88Head; e + 4 <= tableEnd; e += 4) starts.push_back(le32(f, e));
    std::vector<std::vector<Sector>> tracks(starts.size());
    for (size_t t = 0; t < starts.size(); ++t) {
      // An offset of zero means that the track is absent; trackExtents accepts this only after the
      // last present track.
      if (starts[t] == 0) continue;
      uint64_t at = starts[t];
      // The real count stands in the head of the track's first sector, so the loop starts with 1
      // and corrects it on the first pass.
      uint32_t count = 1;
      for (uint32_t s = 0; s < count; ++s) {
        // The tests go from left to right: only when `at` is known to lie within the file can it
        // be subtracted from size.
        if (at < tableEnd || at > size || kD88SectorHead > size - at)
          throw ImageError("D88 image: track " + std::to_string(t) + " runs past the end of the file");
        if (s == 0) count = le16(f, at + 4);
        if (count == 0 || count > 256) throw ImageError("D88 image: track " + std::to_string(t) + " has " +
                                                        std::to_string(count) + " sectors");
        const uint32_t bytes = le16(f, at + 14);
        if (bytes > size - at - kD88SectorHead)
          throw ImageError("D88 image: track " + std::to_string(t) + " runs past the end of the file");
        tracks[t].push_back({f[at + 2], at + kD88SectorHead, bytes});
        at += kD88SectorHead + bytes;
      }
    }
    uint64_t diskAt = 0;
    for (auto [offset, bytes] : trackExtents(std::move(tracks), "D88")) {
      extents.push_back({diskAt, offset, bytes});
      diskAt += bytes;
    }
  } else if (size >= 32 && le32(f, 0) == 0 && le32(f, 8) >= 32 && le32(f, 8) <= (1u << 20) &&
             powerOfTwo(le32(f, 16), 128, 4096) && le32(f, 20) && le32(f, 24) && le32(f, 28)) {
    // Anex86's header: the same eight words for floppies (.fdi) and hard disks (.hdi).
    const uint64_t head = le32(f, 8);
    const uint64_t data = le32(f, 12);
    sectorBytes = le32(f, 16);
    sectorsPerTrack = le32(f, 20);
    heads = le32(f, 24);
    const uint64_t cylinders = le32(f, 28);
    if (uint64_t{sectorBytes} * sectorsPerTrack * heads * cylinders != data)
      throw ImageError("FDI/HDI image: the header's size and geometry disagree");
    if (head > size || data > size - head)
      throw ImageError("FDI/HDI image: truncated (the header promises " + std::to_string(head + data) +
                       " bytes, the file has " + std::to_string(size) + ")");
    // The two kinds share one header, so the capacity decides: up to 2,949,120 bytes is a floppy,
    // and more is a hard disk.
    image.container_ = heads * sectorsPerTrack * cylinders * uint64_t{sectorBytes} <= 2'949'120 ? Container::Fdi
                                                                                               : Container::Hdi;
    extents.push_back({0, head, data});
  } else {
    image.container_ = Container::Raw;
    extents.push_back({0, 0, size});
  }
  image.layOut(extents);
  image.findVolumes(heads, sectorsPerTrack, sectorBytes);
  return image;
}

// The disk is as long as the furthest end of an extent, and a part that no extent covers stays
// zero.
void DiskImage::layOut(std::span<const Extent> extents) {
  extents_.assign(extents.begin(), extents.end());
  uint64_t total = 0;
  for (const auto& e : extents_) total = std::max(total, e.diskOffset + e.size);
  disk_.assign(static_cast<size_t>(total), 0);
  for (const auto& e : extents_)
    std::copy_n(file_.begin() + static_cast<ptrdiff_t>(e.fileOffset), e.size,
                disk_.begin() + static_cast<ptrdiff_t>(e.diskOffset));
}

void DiskImage::findVolumes(uint32_t heads, uint32_t sectorsPerTrack, uint32_t sectorBytes) {
  const std::span<const uint8_t> d(disk_);
  // The offset must not exceed the disk's size, or the subtraction wraps. Both callers keep to
  // this: one passes 0, the other a start already compared with d.size().
  auto check = [&](uint64_t offset, const Bpb& bpb) {
    if (bpb.volumeBytes() > d.size() - offset)
      throw ImageError(std::string(containerName(container_)) + " image: truncated (its FAT volume needs " +
                       std::to_string(bpb.volumeBytes()) + " bytes, the image holds " +
                       std::to_string(d.size() - offset) + ")");
  };
  // A valid boot sector at the very start makes the whole disk one volume, and no partition table
  // is looked for.
  if (auto bpb = readBpb(d)) {
    check(0, *bpb);
    volumes_.push_back({1, 0, *bpb, ""});
    return;
  }
  // Partition positions are given by cylinder, head and sector, so they can be worked out only
  // when the container states the geometry. The table begins at the disk's second sector.
  if (heads && sectorsPerTrack && sectorBytes && d.size() >= sectorBytes + kPartitionEntries * kPartitionEntry) {
    int number = 0;
    for (int i = 0; i < kPartitionEntries; ++i) {
      const auto entry = d.subspan(sectorBytes + i * kPartitionEntry, kPartitionEntry);
      if (entry[0] == 0 && entry[1] == 0) continue;
      // The number counts used entries, also those skipped below, so a volume keeps its number
      // when a partition before it belongs to another system.
      ++number;
      // With 8 heads and 17 sectors of 512 bytes a track, cylinder 1, head 0, sector 0 lies at (8
      // + 0) × 17 × 512 = 69,632.
      const uint64_t start =
          ((uint64_t{le16(entry, 10)} * heads + entry[9]) * sectorsPerTrack + entry[8]) * sectorBytes;
      if (start == 0 || start >= d.size()) continue;
      const auto bpb = readBpb(d.subspan(start));
      if (!bpb) continue;  // a partition of another system
      check(start, *bpb);
      volumes_.push_back({number, start, *bpb, cutBlanks(entry.subspan(16, 16))});
    }
  }
  if (volumes_.empty())
    throw ImageError(container_ == Container::Raw
                         ? "not a disk image this program reads (a raw 2HD floppy, FDI, D88, NFD, HDI, NHD or a "
                           "FAT12/16 volume)"
                         : std::string(containerName(container_)) + " image without an MS-DOS (FAT12/16) volume");
}

std::vector<uint8_t> DiskImage::fileBytes() const {
  // Starting from the original file keeps its headers, sector heads and tables. Only the extents'
  // bytes are replaced, so the file's size never changes.
  std::vector<uint8_t> out = file_;
  for (const auto& e : extents_)
    std::copy_n(disk_.begin() + static_cast<ptrdiff_t>(e.diskOffset), e.size,
                out.begin() + static_cast<ptrdiff_t>(e.fileOffset));
  return out;
}

std::vector<uint8_t> DiskImage::wrap(Container container, std::span<const uint8_t> disk, const Bpb& geometry) {
  std::vector<uint8_t> out;
  // Only an FDI gets a header here; for another container value the result is the disk's bytes
  // alone.
  if (container == Container::Fdi) {
    out.assign(4096, 0);
    const std::span<uint8_t> h(out);
    put32(h, 4, 0x90);  // the 2HD drive type
    put32(h, 8, 4096);
    put32(h, 12, static_cast<uint32_t>(disk.size()));
    put32(h, 16, geometry.bytesPerSector);
    put32(h, 20, 8);
    put32(h, 24, 2);
    // The 16 is 8 sectors by 2 heads: 1,261,568 / (1,024 × 16) gives 77 cylinders. fromBytes
    // refuses the image if the size is not an exact multiple.
    put32(h, 28, static_cast<uint32_t>(disk.size() / (uint64_t{geometry.bytesPerSector} * 16)));
  }
  out.insert(out.end(), disk.begin(), disk.end());
  return out;
}

}  // namespace disk
