// Disk images around one 2HD floppy: each container, laid out as the formats' descriptions give
// them, reads as the same volume with the same file; damaged ones say what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "disk/Bytes.h"
#include "disk/DiskImage.h"
#include "disk/FatVolume.h"
#include "disk/NewFloppy.h"

namespace {

using disk::Container;
using disk::DiskImage;
using disk::FatVolume;
using disk::ImageError;

constexpr uint32_t kSector = 1024;
constexpr int kTracks = 154;  // 77 cylinders, 2 heads
constexpr int kSectorsPerTrack = 8;

disk::FatName name(std::string_view text) { return *disk::fatNameOf(text); }

// A test file of 64 KB. i * 7 alone repeats every 256 bytes; i / 4096 adds 1 for each 4096 bytes,
// so byte 4096 is seed + 1 where byte 0 is seed, and such stretches read in the wrong order show.
std::vector<uint8_t> slice(uint8_t seed) {
  std::vector<uint8_t> bytes(65536);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + i / 4096);
  return bytes;
}

// A floppy holding MRIDATA\PHANTOM.IM2, written by the volume's own writer.
std::vector<uint8_t> floppyWithPair() {
  auto bytes = disk::newFloppy2hd(1);
  FatVolume fat(bytes, disk::floppy2hdBpb());
  const uint32_t folder = fat.makeDirectory(FatVolume::kRoot, name("MRIDATA"), {});
  fat.writeFile(folder, name("PHANTOM.IM2"), slice(3), {0x5000, 0x1CCF});
  return bytes;
}

std::vector<uint8_t> withHead(std::vector<uint8_t> head, const std::vector<uint8_t>& body) {
  head.insert(head.end(), body.begin(), body.end());
  return head;
}

// The 4096-byte head opens with eight 32-bit values, among them the head's own size, the disk's
// size and the geometry: 1024-byte sectors, 8 to a track, 2 heads, 77 cylinders. The disk follows
// unchanged.
std::vector<uint8_t> fdi(const std::vector<uint8_t>& disk) {
  std::vector<uint8_t> head(4096, 0);
  const uint32_t fields[] = {0, 0x90, 4096, static_cast<uint32_t>(disk.size()), kSector, 8, 2, 77};
  for (int i = 0; i < 8; ++i) disk::put32(head, i * 4, fields[i]);
  return withHead(head, disk);
}

// D88: sectors of each track stored in reverse record order, to show they are put in order.
std::vector<uint8_t> d88(const std::vector<uint8_t>& disk) {
  std::vector<uint8_t> file(0x2B0, 0);
  file[0x1B] = 0x20;  // 2HD
  for (int t = 0; t < kTracks; ++t) {
    // The track's offset is the file's length before its sectors are added, so it must be stored
    // first. With 16 + 1024 bytes a sector, track 0 starts at 0x2B0 and track 1 follows 8 * 1040 =
    // 8320 bytes later.
    disk::put32(file, 0x20 + t * 4, static_cast<uint32_t>(file.size()));
    for (int r = kSectorsPerTrack; r >= 1; --r) {
      std::vector<uint8_t> head(16, 0);
      head[0] = static_cast<uint8_t>(t / 2);
      head[1] = static_cast<uint8_t>(t % 2);
      head[2] = static_cast<uint8_t>(r);
      // Size code 3 stands for 128 << 3 = 1024 bytes.
      head[3] = 3;
      disk::put16(head, 4, kSectorsPerTrack);
      disk::put16(head, 14, kSector);
      file.insert(file.end(), head.begin(), head.end());
      // Record numbers start at 1: record 8 of track 1 comes from sector 1 * 8 + 7 = 15 of the
      // disk.
      const auto at = disk.begin() + (t * kSectorsPerTrack + r - 1) * kSector;
      file.insert(file.end(), at, at + kSector);
    }
  }
  disk::put32(file, 0x1C, static_cast<uint32_t>(file.size()));
  return file;
}

std::vector<uint8_t> nfd(const std::vector<uint8_t>& disk) {
  // The head has room for 163 tracks of 26 sectors at 16 bytes each, however few the disk uses,
  // and 16 bytes more: 288 + 67808 + 16 = 68112.
  const size_t headSize = 0x120 + 163 * 26 * 16 + 16;
  std::vector<uint8_t> head(headSize, 0);
  std::copy_n("T98FDDIMAGE.R0", 14, head.begin());
  disk::put32(head, 0x110, static_cast<uint32_t>(headSize));
  head[0x115] = 2;
  for (int t = 0; t < 163; ++t) {
    for (int s = 0; s < 26; ++s) {
      const size_t e = 0x120 + (t * 26 + s) * 16;
      if (t >= kTracks || s >= kSectorsPerTrack) {
        // Marks a slot with no sector. On this disk that is slot 8 and up in a track, and the
        // tracks from 154 on.
        head[e] = 0xFF;
        continue;
      }
      head[e] = static_cast<uint8_t>(t / 2);
      head[e + 1] = static_cast<uint8_t>(t % 2);
      head[e + 2] = static_cast<uint8_t>(s + 1);
      head[e + 3] = 3;
      head[e + 4] = 1;  // MFM
    }
  }
  return withHead(head, disk);
}

std::vector<uint8_t> byContainer(Container c, const std::vector<uint8_t>& disk) {
  switch (c) {
    case Container::Fdi:
      return fdi(disk);
    case Container::D88:
      return d88(disk);
    case Container::Nfd:
      return nfd(disk);
    default:
      return disk;
  }
}

TEST(DiskImage, EachFloppyContainerHoldsTheSameFile) {
  const auto disk = floppyWithPair();
  for (Container c : {Container::Raw, Container::Fdi, Container::D88, Container::Nfd}) {
    SCOPED_TRACE(std::string(disk::containerName(c)));
    const auto file = byContainer(c, disk);
    auto image = DiskImage::fromBytes(file);
    EXPECT_EQ(image.container(), c);
    ASSERT_EQ(image.volumes().size(), 1u);
    // Whatever the container's head or order, the disk is the plain run of sectors; for D88 this
    // proves that the records were sorted.
    EXPECT_TRUE(std::equal(disk.begin(), disk.end(), image.disk().begin(), image.disk().end()));
    FatVolume fat(image.disk(), image.volumes()[0].bpb);
    fat.check();
    const auto folder = fat.find(FatVolume::kRoot, name("MRIDATA"));
    ASSERT_TRUE(folder && folder->isDirectory());
    const auto pair = fat.find(folder->cluster, name("PHANTOM.IM2"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->date, 0x1CCF);
    EXPECT_EQ(fat.read(*pair), slice(3));
    // Written back, the file is the same file: the disk's bytes go to their own places.
    EXPECT_EQ(image.fileBytes(), file);
  }
}

TEST(DiskImage, AFloppyWithoutABlockIsTakenByItsSizeAndMediaByte) {
  auto disk = floppyWithPair();
  std::fill_n(disk.begin(), 64, 0);  // the boot sector's block gone, as on early system disks
  auto image = DiskImage::fromBytes(disk);
  ASSERT_EQ(image.volumes().size(), 1u);
  // The block is now zeros, so this count comes from the known floppy form and not from the disk.
  EXPECT_EQ(image.volumes()[0].bpb.rootEntries, 192u);
}

struct Damage {
  const char* what;
  std::vector<uint8_t> (*make)();
  const char* says;
};

const Damage kDamaged[] = {
    {"random bytes", [] { return std::vector<uint8_t>(5000, 0x37); }, "not a disk image"},
    {"a truncated floppy",
     [] {
       auto d = floppyWithPair();
       d.resize(600'000);
       return d;
     },
     "truncated"},
    {"a truncated FDI",
     [] {
       auto f = fdi(floppyWithPair());
       f.resize(f.size() - 1);
       return f;
     },
     "truncated"},
    {"an NHD header cut short",
     [] {
       std::vector<uint8_t> f(0x100, 0);
       std::copy_n("T98HDDIMAGE.R0", 14, f.begin());
       return f;
     },
     "cut short"},
    {"an NFD of revision 1",
     [] {
       std::vector<uint8_t> f(0x200, 0);
       std::copy_n("T98FDDIMAGE.R1", 14, f.begin());
       return f;
     },
     "revision 1"},
    {"a D88 track past the end",
     [] {
       auto f = d88(floppyWithPair());
       // Only 8 bytes are left from here, fewer than the 16 of a sector head, while the next case
       // starts beyond the file itself.
       disk::put32(f, 0x20 + 4 * 10, static_cast<uint32_t>(f.size() - 8));
       return f;
     },
     "past the end"},
    {"a D88 track beyond the file",
     [] {
       auto f = d88(floppyWithPair());
       disk::put32(f, 0x20 + 4 * 10, static_cast<uint32_t>(f.size() + 100000));
       return f;
     },
     "past the end"},
    {"an empty FDI", [] { return fdi(std::vector<uint8_t>(disk::kFloppy2hdBytes, 0)); }, "without an MS-DOS"},
};

TEST(DiskImage, DamagedImagesSayWhatIsWrong) {
  for (const auto& d : kDamaged) {
    SCOPED_TRACE(d.what);
    try {
      DiskImage::fromBytes(d.make());
      ADD_FAILURE() << "taken";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(d.says), std::string::npos) << e.what();
    }
  }
}

// FAT12 entry n of the first copy set to `value`, as a damaged disk would hold it.
void setFat12(std::vector<uint8_t>& disk, uint32_t n, uint32_t value) {
  // Both copies of the table, at sectors 1 and 3, get the same value, so they still agree.
  for (size_t fat : {size_t{kSector}, size_t{3 * kSector}}) {
    // Entries are 12 bits, two in three bytes. Entry 5 starts at 5 + 2 = 7 and, being odd, fills
    // the upper 12 bits of that word; entry 2, at 3, fills the lower 12. The other 4 bits belong
    // to a neighbour and are kept.
    const size_t at = fat + n + n / 2;
    const uint32_t old = disk::le16(disk, at);
    disk::put16(disk, at, n & 1 ? (old & 0xF) | (value << 4) : (old & 0xF000) | value);
  }
}

TEST(FatVolume, DamagedChainsAreNamedNotFollowed) {
  // Cluster 2 is the folder's and is made to point to itself; 5 lies in the file's chain. 4000 is
  // more clusters than the disk's 1232 sectors can hold, yet below the FAT12 end marks, which
  // start at FF8h = 4088.
  const struct {
    const char* what;
    uint32_t cluster, value;
    const char* says;
  } cases[] = {
      {"the folder's chain loops", 2, 2, "loops"},
      {"a file's chain leaves the volume", 5, 4000, "outside the volume"},
      {"a file's chain reaches a free cluster", 5, 0, "free cluster"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto disk = floppyWithPair();
    setFat12(disk, c.cluster, c.value);
    FatVolume fat(disk, disk::floppy2hdBpb());
    try {
      fat.check();
      ADD_FAILURE() << "taken";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(FatVolume, WritesReplaceGrowFoldersAndRefuseWhatDoesNotFit) {
  auto disk = disk::newFloppy2hd(1);
  FatVolume fat(disk, disk::floppy2hdBpb());
  const uint32_t folder = fat.makeDirectory(FatVolume::kRoot, name("MRIDATA"), {});
  // Making a folder that exists gives back its cluster.
  EXPECT_EQ(fat.makeDirectory(FatVolume::kRoot, name("MRIDATA"), {}), folder);
  // 40 entries do not fit the folder's first cluster (32 slots): it grows.
  for (int i = 0; i < 40; ++i) fat.writeFile(folder, name("F" + std::to_string(i) + ".IM2"), {}, {});
  // 40 files and the folder's own two dot entries.
  EXPECT_EQ(fat.list(folder).size(), 42u);
  fat.writeFile(folder, name("A.IM2"), slice(1), {});
  const uint64_t free = fat.freeBytes();
  fat.writeFile(folder, name("A.IM2"), slice(2), {});
  // Replacing must free the old clusters: a file of the same size leaves the free space as it was.
  EXPECT_EQ(fat.freeBytes(), free);
  EXPECT_EQ(fat.read(*fat.find(folder, name("A.IM2"))), slice(2));
  // A name beginning with the byte E5h (a Shift-JIS lead) is kept as 05h and read back as itself.
  const disk::FatName sjis = {0xE5, 0x40, ' ', ' ', ' ', ' ', ' ', ' ', 'I', 'M', '2'};
  fat.writeFile(folder, sjis, slice(4), {});
  EXPECT_EQ(fat.read(*fat.find(folder, sjis)), slice(4));
  // 2000000 bytes exceed the whole floppy, and MRIDATA is a folder that no file may replace. The
  // check at the end shows that the refused writes left the volume consistent.
  EXPECT_THROW(fat.writeFile(FatVolume::kRoot, name("BIG.IM2"), std::vector<uint8_t>(2'000'000), {}), ImageError);
  EXPECT_THROW(fat.writeFile(FatVolume::kRoot, name("MRIDATA"), {}, {}), ImageError);
  fat.check();
}

TEST(FatVolume, TheRootHoldsWhatItHasRoomFor) {
  auto disk = disk::newFloppy2hd(1);
  FatVolume fat(disk, disk::floppy2hdBpb());
  // Empty files need no data space, so the 192 root entries run out first and not the data area.
  for (int i = 0; i < 192; ++i) fat.writeFile(FatVolume::kRoot, name("R" + std::to_string(i)), {}, {});
  try {
    fat.writeFile(FatVolume::kRoot, name("ONEMORE"), {}, {});
    ADD_FAILURE() << "taken";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("root directory is full"), std::string::npos);
  }
}

TEST(FatName, NamesAreMsDosNames) {
  EXPECT_EQ(disk::fatNameText(name("phantom.im2")), "PHANTOM.IM2");
  EXPECT_EQ(disk::fatNameText(name("MRIDATA")), "MRIDATA");
  // Refused in turn: an empty name, 11 characters where 8 fit, an extension of 4 where 3 fit, a
  // blank, a wildcard and a second dot.
  for (const char* refused : {"", "TOOLONGNAME", "A.IM23", "A B", "A*", "A.B.C"})
    EXPECT_FALSE(disk::fatNameOf(refused)) << refused;
}

}  // namespace
