#pragma once
// MS-DOS file, directory and drive services over host folders.
//
// Names are Shift-JIS bytes without their terminating NUL, read as MS-DOS reads them (DosPath.h):
// drive letters A–O, "\" or "/" between components, each component cut to 8.3. Only regular files
// and directories inside a drive's folder are visible (DosFolder.h). Every call that can fail
// returns 0 or the MS-DOS error code (dosError) and leaves its results untouched on failure.
//
// Handles 0–4 belong to the standard devices and are never given out; files get 5–19.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/DosPath.h"
#include "pc98/DriveFiles.h"
#include "pc98/DriveMapping.h"

namespace pc98 {

class Clock;
class Memory;

struct DosDate {
  uint16_t year = 1980;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t weekday = 0;  // 0 Sunday
};

struct DosTime {
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredths = 0;
};

// The find work area at the DTA, as MS-DOS lays it out.
namespace findArea {
constexpr uint32_t kDrive = 0x00;  // search state: drive (1 = A), pattern, attribute
constexpr uint32_t kPattern = 0x01;
constexpr uint32_t kSearchAttributes = 0x0C;
constexpr uint32_t kAttributes = 0x15;
constexpr uint32_t kTime = 0x16;
constexpr uint32_t kDate = 0x18;
constexpr uint32_t kSize = 0x1A;
constexpr uint32_t kName = 0x1E;  // 13 bytes, NUL-terminated
constexpr uint32_t kBytes = 0x2B;
}  // namespace findArea

class Dos {
 public:
  static constexpr int kHandleCount = 20;
  static constexpr int kFirstFileHandle = 5;
  // The DTA before any 1Ah: offset 80h of a program segment prefix just below the program area.
  static constexpr uint32_t kDefaultDta = 0xFF80;

  // Letters outside A–O or given twice (an image's later partitions count) are refused with
  // std::invalid_argument, an image that gives no drive with disk::ImageError. The current drive
  // is A: when mapped, else the first mapped letter.
  Dos(std::vector<DriveMapping> drives, Clock& clock);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // 3Dh. access: 0 read, 1 write, 2 read and write (sharing bits 4–6 accepted); else 12.
  uint16_t open(std::string_view dosName, uint8_t access, uint16_t& handle);
  // 3Ch: creates the file or truncates an existing one, normal attributes; opened read-write.
  uint16_t create(std::string_view dosName, uint16_t& handle);
  uint16_t close(uint16_t handle);  // 3Eh
  // 3Fh: up to buffer.size() bytes (at most 65535); done is smaller at the end of the file.
  uint16_t read(uint16_t handle, std::span<uint8_t> buffer, uint16_t& done);
  // 40h. Writing 0 bytes cuts (or extends) the file at the current position, as MS-DOS does.
  uint16_t write(uint16_t handle, std::span<const uint8_t> buffer, uint16_t& done);
  // 42h. method 0 from the start, 1 from the current position, 2 from the end; else 1. The
  // position is a 32-bit pointer and may lie beyond the end.
  uint16_t seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position);

  // 2Ah, 2Ch: local wall time at power-on moved on by the machine's clock, so a headless run's
  // virtual time counts too.
  DosDate date() const;
  DosTime time() const;

  uint8_t currentDrive() const { return static_cast<uint8_t>(currentDrive_); }  // 19h: 0 = A
  // 0Eh (0 = A): an unmapped drive leaves the current one; returns the number of drive letters.
  uint8_t setDrive(uint8_t drive);
  // 47h (0 = current, 1 = A): the directory without drive and leading "\" ("" at the root).
  uint16_t currentDirectory(uint8_t drive, std::string& path) const;
  uint16_t changeDirectory(std::string_view dosPath);  // 3Bh
  // 4409h (0 = current, 1 = A): 0 for every mapped drive (all local), else 15.
  uint16_t queryRemote(uint8_t drive, bool& remote) const;

  // 1Ah: the find work area's linear address.
  void setDta(uint32_t linearAddress) { dta_ = linearAddress; }
  uint32_t dta() const { return dta_; }
  // 4Eh: every entry of the pattern's folder that matches, taken as a snapshot now: "." and ".."
  // first in a subdirectory, then the rest sorted by name. Directories only with attribute bit
  // 10h; hidden and system files only with their bits; other files always. Fills the work area at the DTA in `memory`; 2 when nothing matches.
  uint16_t findFirst(Memory& memory, std::string_view pattern, uint8_t attributes);
  // 4Fh: the next entry of the snapshot, or 18.
  uint16_t findNext(Memory& memory);

 private:
  struct OpenFile {
    int fd = -1;
    uint8_t access = 0;
    uint32_t position = 0;
  };

  // Where a file name lies: its drive, its folder, its name there and its entry when it has one.
  struct FileSpot {
    const DriveFiles* drive = nullptr;
    std::filesystem::path folder;
    DosName name;
    std::optional<HostEntry> entry;
  };

  DriveView driveView() const;
  // 3 when the folder is missing.
  uint16_t resolveFile(std::string_view dosName, FileSpot& spot) const;
  uint16_t freeHandle(uint16_t& handle) const;
  OpenFile* file(uint16_t handle);
  uint16_t openHost(const DriveFiles& drive, const std::filesystem::path& path, int flags, uint8_t access,
                    uint16_t& handle);
  void fillFindArea(Memory& memory, const HostEntry& entry) const;
  int driveNumber(uint8_t drive) const;

  std::array<std::unique_ptr<DriveFiles>, kDriveCount> drives_;
  std::array<std::vector<DosName>, kDriveCount> currentDirectories_;
  int currentDrive_ = 0;
  Clock& clock_;
  int64_t powerOnUnixMs_ = 0;
  std::array<OpenFile, kHandleCount> files_{};
  uint32_t dta_ = kDefaultDta;
  std::vector<HostEntry> found_;
  size_t nextFound_ = 0;
};

}  // namespace pc98
