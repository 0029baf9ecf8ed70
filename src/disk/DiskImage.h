#pragma once
// A disk image as archivists and emulators keep them: raw sector dumps (.hdm and bare FAT volumes),
// Anex86 .fdi/.hdi, D88/D77, T98-Next .nfd/.nhd. Recognised by content and size, never by name;
// read whole into memory and laid out as the disk's bytes in sector order, with the FAT volumes on
// it (a floppy's one, or a PC-98 hard disk's partitions).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace disk {

// What an image is not, or what in it is damaged, said for a person.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Container { Raw, Fdi, D88, Nfd, Hdi, Nhd };
std::string_view containerName(Container container);

// The file's parameter block of a FAT volume (its boot sector), checked for sense.
struct Bpb {
  uint32_t bytesPerSector = 0;
  uint32_t sectorsPerCluster = 0;
  uint32_t reservedSectors = 0;
  uint32_t fatCount = 0;
  uint32_t rootEntries = 0;
  uint32_t totalSectors = 0;
  uint32_t sectorsPerFat = 0;
  uint8_t media = 0;

  uint32_t rootSectors() const { return (rootEntries * 32 + bytesPerSector - 1) / bytesPerSector; }
  uint32_t firstDataSector() const { return reservedSectors + fatCount * sectorsPerFat + rootSectors(); }
  uint32_t clusterCount() const { return (totalSectors - firstDataSector()) / sectorsPerCluster; }
  bool fat12() const { return clusterCount() < 4085; }
  uint64_t volumeBytes() const { return uint64_t{totalSectors} * bytesPerSector; }
};

// The block at the start of `bytes` when it is a FAT12/16 boot sector that makes sense for a volume
// of at most bytes.size(); else nothing. A 2HD floppy of 1,261,568 bytes whose boot sector has no
// block but whose FAT starts with the media byte FEh gets the 2HD block MS-DOS for the PC-98 used.
std::optional<Bpb> readBpb(std::span<const uint8_t> bytes);
// The 2HD floppy's block: 1,024-byte sectors, 8 a track, 2 heads, 77 cylinders, media FEh.
Bpb floppy2hdBpb();
constexpr uint64_t kFloppy2hdBytes = 1'261'568;

struct Volume {
  int number = 0;       // 1 for the first partition (or a floppy's only volume)
  uint64_t offset = 0;  // within the disk's bytes
  Bpb bpb;
  std::string name;     // the partition's name, blanks cut ("" on a floppy)
};

class DiskImage {
 public:
  // Throws ImageError: not an image this reader knows, truncated, or with no FAT volume on it.
  static DiskImage read(const std::filesystem::path& file);
  static DiskImage fromBytes(std::vector<uint8_t> file);
  // A new container around the disk's bytes (used for a new floppy).
  static std::vector<uint8_t> wrap(Container container, std::span<const uint8_t> disk, const Bpb& geometry);

  Container container() const { return container_; }
  std::span<uint8_t> disk() { return {disk_.data(), disk_.size()}; }
  std::span<const uint8_t> disk() const { return {disk_.data(), disk_.size()}; }
  const std::vector<Volume>& volumes() const { return volumes_; }
  // The whole file again, with the disk's bytes (changed or not) back in their places.
  std::vector<uint8_t> fileBytes() const;

 private:
  // Where consecutive bytes of the disk lie in the file.
  struct Extent {
    uint64_t diskOffset;
    uint64_t fileOffset;
    uint64_t size;
  };

  void layOut(std::span<const Extent> extents);
  void findVolumes(uint32_t heads, uint32_t sectorsPerTrack, uint32_t sectorBytes);

  Container container_ = Container::Raw;
  std::vector<uint8_t> file_;
  std::vector<uint8_t> disk_;
  std::vector<Extent> extents_;
  std::vector<Volume> volumes_;
};

}  // namespace disk
