/*
 * Reads and changes a FAT12 or FAT16 volume directly in the bytes it is given. A folder is named
 * by its first cluster, or by kRoot for the fixed root area, and slots turns either into a list of
 * 32-byte directory entries. Files and folders are followed through chain, which walks the FAT
 * with next and throws ImageError on damage. Writing takes numbers from freeClusters, joins them
 * with link and then fills in a directory slot. freeClusters reserves nothing, so its result must
 * be linked before free clusters are sought again.
 */
#include "disk/FatVolume.h"

#include <algorithm>
#include <cstring>

#include "disk/Bytes.h"

namespace disk {

namespace {

constexpr size_t kSlot = 32;
constexpr uint8_t kDeleted = 0xE5;
// E5h is also a Shift-JIS lead byte. A name that begins with it is stored with 05h instead, so
// that it does not read as deleted; nameOfSlot and writeEntry translate between the two.
constexpr uint8_t kKeptAsDeleted = 0x05;

bool refused(uint8_t c) { return c < 0x20 || std::strchr("\"*+,/:;<=>?[\\]|. ", c) != nullptr; }

// The end mark, a first byte of zero, is not tested here; callers must stop at it before they ask.
bool skipped(std::span<const uint8_t> slot) {
  return slot[0] == kDeleted || slot[11] == fatAttribute::kLongName || (slot[11] & fatAttribute::kVolumeLabel);
}

FatName nameOfSlot(std::span<const uint8_t> slot) {
  FatName name;
  std::copy_n(slot.begin(), name.size(), name.begin());
  if (name[0] == kKeptAsDeleted) name[0] = kDeleted;
  return name;
}

void writeEntry(std::span<uint8_t> slot, const FatName& name, uint8_t attributes, FatStamp stamp, uint32_t first,
                uint32_t size) {
  // Clearing the slot first removes what a deleted entry left in the bytes not set below.
  std::fill(slot.begin(), slot.end(), 0);
  std::copy(name.begin(), name.end(), slot.begin());
  if (slot[0] == kDeleted) slot[0] = kKeptAsDeleted;
  slot[11] = attributes;
  put16(slot, 22, stamp.time);
  put16(slot, 24, stamp.date);
  put16(slot, 26, first);
  put32(slot, 28, size);
}

}  // namespace

// Gives the padded form that directory entries hold: "readme.txt" becomes "README  TXT". A second
// dot counts as part of the extension and is refused there, so "a.b.c" gives nothing.
std::optional<FatName> fatNameOf(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  FatName out;
  out.fill(' ');
  auto put = [&](std::string_view part, size_t at) {
    for (size_t i = 0; i < part.size(); ++i) {
      const auto c = static_cast<uint8_t>(part[i]);
      // A Shift-JIS trail byte may be any byte from 40h: it goes with its lead.
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      // The trail byte is copied as it is. Tested alone, a trail of 5Ch would be refused as a
      // backslash, and one of 61h would be changed to a capital letter.
      if (lead && i + 1 < part.size()) {
        out[at + i] = c;
        out[at + i + 1] = static_cast<uint8_t>(part[i + 1]);
        ++i;
        continue;
      }
      if (refused(c)) return false;
      out[at + i] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    }
    return true;
  };
  if (!put(base, 0) || !put(ext, 8)) return std::nullopt;
  return out;
}

std::string fatNameText(const FatName& name) {
  std::string base(name.begin(), name.begin() + 8), ext(name.begin() + 8, name.end());
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  return ext.empty() ? base : base + "." + ext;
}

// The volume keeps a view and not a copy, so changes land in the caller's bytes, which must
// outlive it and hold at least volumeBytes().
FatVolume::FatVolume(std::span<uint8_t> bytes, const Bpb& bpb) : bytes_(bytes.first(bpb.volumeBytes())), bpb_(bpb) {}

uint32_t FatVolume::next(uint32_t c) const {
  const uint64_t fat = uint64_t{bpb_.reservedSectors} * bpb_.bytesPerSector;
  if (bpb_.fat12()) {
    // Two FAT12 entries share three bytes. Clusters 2 and 3 lie in bytes 3 to 5: cluster 2 is the
    // low 12 bits of the word at 3, cluster 3 the high 12 bits of the word at 4.
    const uint32_t v = le16(bytes_, fat + c + c / 2);
    return c & 1 ? v >> 4 : v & 0xFFF;
  }
  return le16(bytes_, fat + 2 * uint64_t{c});
}

void FatVolume::link(uint32_t c, uint32_t value) {
  // The value goes into each copy of the FAT, while next reads only the first.
  for (uint32_t copy = 0; copy < bpb_.fatCount; ++copy) {
    const uint64_t fat =
        (uint64_t{bpb_.reservedSectors} + uint64_t{copy} * bpb_.sectorsPerFat) * bpb_.bytesPerSector;
    if (bpb_.fat12()) {
      const uint64_t at = fat + c + c / 2;
      const uint32_t old = le16(bytes_, at);
      // The word also holds four bits of the neighbouring entry, which must be kept.
      put16(bytes_, at, c & 1 ? (old & 0x000F) | (value << 4) : (old & 0xF000) | (value & 0xFFF));
    } else {
      put16(bytes_, fat + 2 * uint64_t{c}, value);
    }
  }
}

std::vector<uint32_t> FatVolume::chain(uint32_t first) const {
  std::vector<uint32_t> clusters;
  // Clusters are numbered from 2, so a volume of 1,221 clusters ends with number 1,222.
  const uint32_t last = bpb_.clusterCount() + 1;
  uint32_t c = first;
  while (true) {
    if (c < 2 || c > last)
      throw ImageError("damaged FAT: cluster " + std::to_string(c) + " lies outside the volume (2 to " +
                       std::to_string(last) + ")");
    // A chain without repeats cannot be longer than the volume has clusters, so one that would
    // grow beyond that must be going round.
    if (clusters.size() >= bpb_.clusterCount())
      throw ImageError("damaged FAT: the chain from cluster " + std::to_string(first) + " loops");
    clusters.push_back(c);
    const uint32_t n = next(c);
    if (endOfChain(n)) return clusters;
    if (n == 0)
      throw ImageError("damaged FAT: the chain from cluster " + std::to_string(first) +
                       " runs into a free cluster");
    c = n;
  }
}

std::span<uint8_t> FatVolume::cluster(uint32_t c) const {
  // Cluster 2 is the first of the data area. A smaller number would wrap in c - 2; chain and
  // freeClusters give out none.
  const uint64_t sector = bpb_.firstDataSector() + uint64_t{c - 2} * bpb_.sectorsPerCluster;
  return bytes_.subspan(sector * bpb_.bytesPerSector, clusterBytes());
}

// The spans point into the volume, so writing through one changes the directory itself. Folders
// need not be contiguous: their slots are collected cluster by cluster.
std::vector<std::span<uint8_t>> FatVolume::slots(uint32_t directory) const {
  std::vector<std::span<uint8_t>> out;
  auto cut = [&](std::span<uint8_t> area) {
    for (size_t at = 0; at + kSlot <= area.size(); at += kSlot) out.push_back(area.subspan(at, kSlot));
  };
  if (directory == kRoot) {
    const uint64_t root =
        (uint64_t{bpb_.reservedSectors} + uint64_t{bpb_.fatCount} * bpb_.sectorsPerFat) * bpb_.bytesPerSector;
    cut(bytes_.subspan(root, uint64_t{bpb_.rootEntries} * kSlot));
  } else {
    for (uint32_t c : chain(directory)) cut(cluster(c));
  }
  return out;
}

std::vector<FatEntry> FatVolume::list(uint32_t directory) const {
  std::vector<FatEntry> entries;
  for (const auto& s : slots(directory)) {
    // A zero first byte ends the directory; later slots may hold anything.
    if (s[0] == 0) break;
    if (skipped(s)) continue;
    FatEntry e;
    e.name = nameOfSlot(s);
    e.attributes = s[11];
    e.time = static_cast<uint16_t>(le16(s, 22));
    e.date = static_cast<uint16_t>(le16(s, 24));
    e.cluster = le16(s, 26);
    e.size = e.isDirectory() ? 0 : le32(s, 28);
    entries.push_back(e);
  }
  return entries;
}

std::optional<FatEntry> FatVolume::find(uint32_t directory, const FatName& name) const {
  for (const auto& e : list(directory))
    if (e.name == name) return e;
  return std::nullopt;
}

std::vector<uint8_t> FatVolume::read(const FatEntry& file) const {
  std::vector<uint8_t> out;
  // An empty file has no chain to follow: writeFile stores cluster 0 for it, which chain would
  // refuse.
  if (file.size == 0) return out;
  const auto clusters = chain(file.cluster);
  if (uint64_t{clusters.size()} * clusterBytes() < file.size)
    throw ImageError("damaged FAT: " + fatNameText(file.name) + " is " + std::to_string(file.size) +
                     " bytes but its clusters hold " + std::to_string(clusters.size() * clusterBytes()));
  out.reserve(file.size);
  for (uint32_t c : clusters) {
    const auto bytes = cluster(c);
    // The last cluster is usually only partly used, so no more than the remaining bytes are taken.
    const size_t take = std::min<size_t>(bytes.size(), file.size - out.size());
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(take));
    if (out.size() == file.size) break;
  }
  return out;
}

void FatVolume::check() const {
  // Marks the first clusters of the folders already found. A folder met a second time is refused,
  // so the walk ends even when folders point back at each other.
  std::vector<bool> seen(bpb_.clusterCount() + 2, false);
  std::vector<std::pair<uint32_t, std::string>> folders{{kRoot, ""}};
  while (!folders.empty()) {
    // The pair is copied, because pop_back destroys the original.
    const auto [cluster, path] = folders.back();
    folders.pop_back();
    std::vector<FatEntry> entries;
    try {
      entries = list(cluster);
    } catch (const ImageError& e) {
      throw ImageError(std::string(e.what()) + " (the folder \\" + path + ")");
    }
    for (const auto& e : entries) {
      // The entries "." and ".." lead back to folders already seen and would be taken for damage.
      if (e.name[0] == '.') continue;
      const std::string named = path.empty() ? fatNameText(e.name) : path + "\\" + fatNameText(e.name);
      if (e.isDirectory()) {
        if (e.cluster < 2 || e.cluster >= seen.size() || seen[e.cluster])
          throw ImageError("damaged FAT: the folder \\" + named + " starts at cluster " + std::to_string(e.cluster) +
                           ", outside the volume or inside another folder");
        seen[e.cluster] = true;
        folders.emplace_back(e.cluster, named);
        continue;
      }
      try {
        if (e.size && uint64_t{chain(e.cluster).size()} * clusterBytes() < e.size)
          throw ImageError("damaged FAT: " + std::to_string(e.size) + " bytes in a shorter chain");
      } catch (const ImageError& error) {
        throw ImageError(std::string(error.what()) + " (the file \\" + named + ")");
      }
    }
  }
}

uint64_t FatVolume::freeBytes() const {
  uint64_t free = 0;
  for (uint32_t c = 2; c <= bpb_.clusterCount() + 1; ++c) free += next(c) == 0;
  return free * clusterBytes();
}

std::vector<uint32_t> FatVolume::freeClusters(size_t wanted) const {
  std::vector<uint32_t> found;
  // The lowest free numbers are taken first, and the search stops as soon as there are enough. A
  // request for 0 gives an empty list.
  for (uint32_t c = 2; c <= bpb_.clusterCount() + 1 && found.size() < wanted; ++c)
    if (next(c) == 0) found.push_back(c);
  if (found.size() < wanted)
    throw ImageError("the volume has no room: " + std::to_string(freeBytes()) + " bytes free, " +
                     std::to_string(wanted * uint64_t{clusterBytes()}) + " needed");
  return found;
}

std::span<uint8_t> FatVolume::freeSlot(uint32_t directory) {
  auto all = slots(directory);
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i][0] == kDeleted) return all[i];
    if (all[i][0] == 0) {
      // What lies past the end mark was never in use: the slot after takes the mark.
      if (i + 1 < all.size()) all[i + 1][0] = 0;
      return all[i];
    }
  }
  // The root directory has a fixed size, while another folder grows by one cluster when it has no
  // slot left.
  if (directory == kRoot)
    throw ImageError("the root directory is full (" + std::to_string(bpb_.rootEntries) + " entries)");
  const uint32_t grown = freeClusters(1).front();
  const auto clusters = chain(directory);
  const auto area = cluster(grown);
  // The new cluster is zeroed so that the slots after the returned one read as the end mark.
  std::fill(area.begin(), area.end(), 0);
  link(clusters.back(), grown);
  link(grown, endMark());
  return area.first(kSlot);
}

uint32_t FatVolume::makeDirectory(uint32_t parent, const FatName& name, FatStamp stamp) {
  // An existing folder is returned as it is, so asking twice for the same folder creates it once.
  if (const auto existing = find(parent, name)) {
    if (!existing->isDirectory()) throw ImageError(fatNameText(name) + " is a file, not a folder");
    return existing->cluster;
  }
  const uint32_t c = freeClusters(1).front();
  // This must come before freeSlot: it may need a cluster to extend the parent, and would find
  // this one still free.
  link(c, endMark());
  const auto slot = freeSlot(parent);
  const auto area = cluster(c);
  std::fill(area.begin(), area.end(), 0);
  FatName dot, dotDot;
  dot.fill(' ');
  dotDot.fill(' ');
  dot[0] = '.';
  dotDot[0] = dotDot[1] = '.';
  writeEntry(area.subspan(0, kSlot), dot, fatAttribute::kDirectory, stamp, c, 0);
  writeEntry(area.subspan(kSlot, kSlot), dotDot, fatAttribute::kDirectory, stamp, parent, 0);
  writeEntry(slot, name, fatAttribute::kDirectory, stamp, c, 0);
  return c;
}

void FatVolume::writeFile(uint32_t directory, const FatName& name, std::span<const uint8_t> data, FatStamp stamp) {
  std::span<uint8_t> slot;
  for (const auto& s : slots(directory)) {
    if (s[0] == 0) break;
    if (skipped(s) || nameOfSlot(s) != name) continue;
    // Both refusals come before the old clusters are released, so a refused write leaves the file
    // untouched.
    if (s[11] & fatAttribute::kDirectory) throw ImageError(fatNameText(name) + " is a folder, not a file");
    if (s[11] & fatAttribute::kReadOnly) throw ImageError(fatNameText(name) + " is read-only on the image");
    // The file replaces itself: its old clusters count as free.
    if (le16(s, 26) != 0)
      for (uint32_t c : chain(le16(s, 26))) link(c, 0);
    slot = s;
    break;
  }
  // Rounds up: with clusters of 1,024 bytes, 1,025 bytes need 2 clusters and 0 bytes need none.
  const size_t wanted = (data.size() + clusterBytes() - 1) / clusterBytes();
  const auto clusters = freeClusters(wanted);
  for (size_t i = 0; i < clusters.size(); ++i) link(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : endMark());
  // A replaced file keeps its slot. A new one gets its slot only after its clusters are linked,
  // since freeSlot may take a free cluster itself.
  if (slot.empty()) slot = freeSlot(directory);
  for (size_t i = 0; i < clusters.size(); ++i) {
    const auto area = cluster(clusters[i]);
    const size_t from = i * clusterBytes();
    const size_t take = std::min<size_t>(area.size(), data.size() - from);
    std::copy_n(data.begin() + static_cast<ptrdiff_t>(from), take, area.begin());
    // Zeroing the rest of the last cluster keeps old contents of the disk out of it.
    std::fill(area.begin() + static_cast<ptrdiff_t>(take), area.end(), 0);
  }
  // The entry is written anew with only the archive attribute, so other attribute bits of a
  // replaced file are not kept.
  writeEntry(slot, name, fatAttribute::kArchive, stamp, clusters.empty() ? 0 : clusters.front(),
             static_cast<uint32_t>(data.size()));
}

}  // namespace disk
