#pragma once
// A FAT12 or FAT16 file system as MS-DOS wrote it: directories of 8.3 entries (long-name pieces
// and the volume label left unread, as MS-DOS 3–6 would), files as cluster chains. Every chain is
// followed with its length bounded and each cluster checked, so a damaged volume (a loop, a
// cluster outside it, a directory that never ends) is said to be damaged rather than read on.
// Writes change the bytes given in place; the caller decides whether to keep them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/DiskImage.h"

namespace disk {

namespace fatAttribute {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kLongName = 0x0F;
}  // namespace fatAttribute

using FatName = std::array<uint8_t, 11>;  // base and extension, blank-padded

// A name of at most 8.3 bytes ("PHANTOM.IM2", Shift-JIS allowed) in directory form, letters made
// capitals; nothing for a name MS-DOS would refuse.
std::optional<FatName> fatNameOf(std::string_view name);
// "BASE.EXT" again.
std::string fatNameText(const FatName& name);

struct FatEntry {
  FatName name{};  // a leading E5h byte as itself (the directory keeps it as 05h)
  uint8_t attributes = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t cluster = 0;
  uint32_t size = 0;
  bool isDirectory() const { return attributes & fatAttribute::kDirectory; }
};

struct FatStamp {
  uint16_t time = 0;
  uint16_t date = (1 << 5) | 1;  // 1980-01-01
};

class FatVolume {
 public:
  static constexpr uint32_t kRoot = 0;

  // `bytes` starts at the volume's boot sector and holds at least bpb.volumeBytes().
  FatVolume(std::span<uint8_t> bytes, const Bpb& bpb);

  // The entries of the directory starting at `cluster` (kRoot for the root), in directory order;
  // "." and ".." kept. Throws ImageError when the directory's chain is damaged.
  std::vector<FatEntry> list(uint32_t cluster) const;
  std::optional<FatEntry> find(uint32_t directory, const FatName& name) const;
  // A file's bytes; throws ImageError when its chain is damaged or shorter than its size.
  std::vector<uint8_t> read(const FatEntry& file) const;
  uint64_t freeBytes() const;
  // Walks every folder and every file's chain; throws ImageError naming the first damage found
  // (a loop, a cluster outside the volume, a file longer than its chain, a folder met twice).
  void check() const;

  // The directory `name` in `parent`, made when missing; its first cluster.
  uint32_t makeDirectory(uint32_t parent, const FatName& name, FatStamp stamp);
  // Writes (or replaces) a file in `directory`. Throws ImageError when the volume has no room, the
  // directory is full or the name is taken by a folder or a read-only file; the bytes may then be
  // part-changed, so the caller keeps them only when every write went through.
  void writeFile(uint32_t directory, const FatName& name, std::span<const uint8_t> data, FatStamp stamp);

 private:
  uint32_t next(uint32_t cluster) const;
  void link(uint32_t cluster, uint32_t value);
  bool endOfChain(uint32_t value) const { return value >= (bpb_.fat12() ? 0xFF8u : 0xFFF8u); }
  uint32_t endMark() const { return bpb_.fat12() ? 0xFFFu : 0xFFFFu; }
  std::vector<uint32_t> chain(uint32_t first) const;
  std::span<uint8_t> cluster(uint32_t c) const;
  uint32_t clusterBytes() const { return bpb_.sectorsPerCluster * bpb_.bytesPerSector; }
  // The directory's 32-byte slots, in order.
  std::vector<std::span<uint8_t>> slots(uint32_t directory) const;
  std::vector<uint32_t> freeClusters(size_t wanted) const;
  std::span<uint8_t> freeSlot(uint32_t directory);

  std::span<uint8_t> bytes_;
  Bpb bpb_;
};

}  // namespace disk
