#pragma once
// What MS-DOS's file services need of a drive, whatever holds it: a host folder (DosFolder.h) or
// a FAT volume in a disk image (ImageDrive.h). Folders travel as paths from the drive's root in
// the drive's own terms; every one handed in is one the drive gave out.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "pc98/DosPath.h"

namespace pc98 {

namespace dosAttribute {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace dosAttribute

struct DosStamp {
  uint16_t time = 0;  // hour << 11 | minute << 5 | second / 2
  uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
};

// The DOS stamp of a host time in local time, held to 1980-01-01 … 2107-12-31.
DosStamp dosStampOf(int64_t unixSeconds);

struct HostEntry {
  DosName name;
  std::filesystem::path path;  // from the drive's folder, through no link
  uint8_t attributes = 0;
  DosStamp stamp;
  uint32_t size = 0;
  bool isDirectory() const { return attributes & dosAttribute::kDirectory; }
};

class DriveFiles {
 public:
  virtual ~DriveFiles() = default;
  // The visible entries of a folder, sorted by DOS name; false when it cannot be read.
  virtual bool list(const std::filesystem::path& folder, std::vector<HostEntry>& entries) const = 0;
  // One visible entry by DOS name.
  virtual std::optional<HostEntry> find(const std::filesystem::path& folder, const DosName& name) const = 0;
  // The folder of a directory path from the root, or nothing when a step is missing.
  virtual std::optional<std::filesystem::path> walk(const std::vector<DosName>& directories) const = 0;
  // The entry the stamp and attributes of a folder itself come from ("." and "..").
  virtual std::optional<HostEntry> describe(const std::filesystem::path& folder, const DosName& as) const = 0;
  // A file's path (or a new name in a folder) opened as open(2) would; the descriptor, or -1 with
  // errno set.
  virtual int open(const std::filesystem::path& path, int flags, mode_t mode = 0) const = 0;
};

}  // namespace pc98
