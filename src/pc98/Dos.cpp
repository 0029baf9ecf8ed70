#include "pc98/Dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "pc98/Clock.h"
#include "pc98/DosFolder.h"
#include "pc98/ImageDrive.h"
#include "pc98/Memory.h"
#include "pc98/Sjis.h"

namespace pc98 {

namespace {

std::filesystem::path canonicalRoot(const std::filesystem::path& folder) {
  std::error_code error;
  auto root = std::filesystem::canonical(folder, error);
  if (error) root = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
  return root;
}

uint16_t errorOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return dosError::kFileNotFound;
    case ENOTDIR:
      return dosError::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosError::kTooManyOpenFiles;
    default:
      return dosError::kAccessDenied;
  }
}

constexpr uint8_t kAccessRead = 0;
constexpr uint8_t kAccessWrite = 1;
constexpr uint8_t kAccessReadWrite = 2;

bool validAccess(uint8_t access) {
  return (access & 0x07) <= kAccessReadWrite && (access & 0x08) == 0 && ((access >> 4) & 0x07) <= 4;
}

int hostFlags(uint8_t access) {
  switch (access & 0x07) {
    case kAccessWrite:
      return O_WRONLY;
    case kAccessReadWrite:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

int64_t unixNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Dos::Dos(std::vector<DriveMapping> drives, Clock& clock) : clock_(clock), powerOnUnixMs_(unixNowMs()) {
  int first = kDriveCount;
  for (const auto& mapping : drives) {
    const char letter = static_cast<char>(mapping.letter & ~0x20);
    const int drive = letter - 'A';
    if (drive < 0 || drive >= kDriveCount) throw std::invalid_argument("drive letter outside A to O");
    std::error_code ec;
    const auto [image, partition] = imageAndPartition(mapping.folder);
    std::vector<std::unique_ptr<DriveFiles>> held;
    if (std::filesystem::is_regular_file(image, ec))
      held = imageDrives(image, partition);
    else
      held.push_back(std::make_unique<DosFolder>(canonicalRoot(mapping.folder)));
    for (size_t k = 0; k < held.size(); ++k) {
      const int d = drive + static_cast<int>(k);
      const char named = static_cast<char>('A' + d);
      if (d >= kDriveCount)
        throw std::invalid_argument(mapping.folder.string() + ": its partitions run past drive O:");
      if (drives_[d]) throw std::invalid_argument(std::string("drive given twice: ") + named);
      drives_[d] = std::move(held[k]);
    }
    first = std::min(first, drive);
  }
  currentDrive_ = first == kDriveCount ? 0 : first;
}

Dos::~Dos() {
  for (auto& f : files_) {
    if (f.fd >= 0) ::close(f.fd);
  }
}

DriveView Dos::driveView() const {
  DriveView view{currentDrive_, 0, currentDirectories_};
  for (int d = 0; d < kDriveCount; ++d) {
    if (drives_[d]) view.mappedDrives |= static_cast<uint16_t>(1u << d);
  }
  return view;
}

uint16_t Dos::resolveFile(std::string_view dosName, FileSpot& spot) const {
  ResolvedPath path;
  if (const uint16_t error = resolvePath(dosName, PathUse::File, driveView(), path)) return error;
  const DriveFiles& drive = *drives_[path.drive];
  if (!path.named) return drive.walk(path.entries) ? dosError::kAccessDenied : dosError::kPathNotFound;
  spot.drive = &drive;
  spot.name = path.entries.back();
  path.entries.pop_back();
  auto parent = drive.walk(path.entries);
  if (!parent) return dosError::kPathNotFound;
  spot.folder = std::move(*parent);
  spot.entry = drive.find(spot.folder, spot.name);
  return 0;
}

uint16_t Dos::freeHandle(uint16_t& handle) const {
  for (int h = kFirstFileHandle; h < kHandleCount; ++h) {
    if (files_[h].fd < 0) {
      handle = static_cast<uint16_t>(h);
      return 0;
    }
  }
  return dosError::kTooManyOpenFiles;
}

Dos::OpenFile* Dos::file(uint16_t handle) {
  if (handle < kFirstFileHandle || handle >= kHandleCount || files_[handle].fd < 0) return nullptr;
  return &files_[handle];
}

uint16_t Dos::openHost(const DriveFiles& drive, const std::filesystem::path& path, int flags, uint8_t access,
                       uint16_t& handle) {
  uint16_t slot = 0;
  if (const uint16_t error = freeHandle(slot)) return error;
  // No blocking on a FIFO swapped in since the check.
  const int fd = drive.open(path, flags | O_NONBLOCK, 0666);
  if (fd < 0) return errorOfErrno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return dosError::kAccessDenied;
  }
  files_[slot] = {fd, access, 0};
  handle = slot;
  return 0;
}

uint16_t Dos::open(std::string_view dosName, uint8_t access, uint16_t& handle) {
  if (!validAccess(access)) return dosError::kInvalidAccess;
  FileSpot spot;
  if (const uint16_t error = resolveFile(dosName, spot)) return error;
  const auto& entry = spot.entry;
  if (!entry) return dosError::kFileNotFound;
  if (entry->isDirectory()) return dosError::kAccessDenied;
  const bool writes = (access & 0x07) != kAccessRead;
  if (writes && (entry->attributes & dosAttribute::kReadOnly)) return dosError::kAccessDenied;
  return openHost(*spot.drive, entry->path, hostFlags(access), access & 0x07, handle);
}

uint16_t Dos::create(std::string_view dosName, uint16_t& handle) {
  FileSpot spot;
  if (const uint16_t error = resolveFile(dosName, spot)) return error;
  if (const auto& entry = spot.entry) {
    if (entry->isDirectory() || (entry->attributes & dosAttribute::kReadOnly)) return dosError::kAccessDenied;
    return openHost(*spot.drive, entry->path, O_RDWR | O_TRUNC, kAccessReadWrite, handle);
  }
  // The host name is the DOS name itself in UTF-8: one checked component, no separator in it.
  const std::string hostName = sjisToUtf8(spot.name.text());
  if (hostName.find("\xEF\xBF\xBD") != std::string::npos) return dosError::kAccessDenied;
  return openHost(*spot.drive, spot.folder / hostName, O_RDWR | O_CREAT | O_EXCL, kAccessReadWrite, handle);
}

uint16_t Dos::close(uint16_t handle) {
  OpenFile* f = file(handle);
  if (!f) return dosError::kInvalidHandle;
  ::close(f->fd);
  *f = {};
  return 0;
}

uint16_t Dos::read(uint16_t handle, std::span<uint8_t> buffer, uint16_t& done) {
  OpenFile* f = file(handle);
  if (!f) return dosError::kInvalidHandle;
  if (f->access == kAccessWrite) return dosError::kAccessDenied;
  const size_t wanted = std::min<size_t>(buffer.size(), 0xFFFF);
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n =
        ::pread(f->fd, buffer.data() + got, wanted - got, static_cast<off_t>(f->position) + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dosError::kAccessDenied;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  f->position += static_cast<uint32_t>(got);
  done = static_cast<uint16_t>(got);
  return 0;
}

uint16_t Dos::write(uint16_t handle, std::span<const uint8_t> buffer, uint16_t& done) {
  OpenFile* f = file(handle);
  if (!f) return dosError::kInvalidHandle;
  if (f->access == kAccessRead) return dosError::kAccessDenied;
  if (buffer.empty()) {
    if (::ftruncate(f->fd, static_cast<off_t>(f->position)) != 0) return dosError::kAccessDenied;
    done = 0;
    return 0;
  }
  // The file pointer is 32 bits: nothing is written past 4 GiB.
  const size_t wanted = std::min<size_t>({buffer.size(), 0xFFFF, 0xFFFFFFFFu - f->position});
  size_t put = 0;
  while (put < wanted) {
    const ssize_t n =
        ::pwrite(f->fd, buffer.data() + put, wanted - put, static_cast<off_t>(f->position) + put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dosError::kAccessDenied;
    put += static_cast<size_t>(n);
  }
  f->position += static_cast<uint32_t>(put);
  done = static_cast<uint16_t>(put);
  return 0;
}

uint16_t Dos::seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position) {
  OpenFile* f = file(handle);
  if (!f) return dosError::kInvalidHandle;
  uint32_t base = 0;
  if (method == 1) {
    base = f->position;
  } else if (method == 2) {
    struct stat info {};
    if (::fstat(f->fd, &info) != 0) return dosError::kAccessDenied;
    base = static_cast<uint32_t>(std::min<int64_t>(info.st_size, 0xFFFFFFFF));
  } else if (method != 0) {
    return dosError::kInvalidFunction;
  }
  // MS-DOS adds in 32 bits and keeps whatever comes out, even "before" the start.
  f->position = base + static_cast<uint32_t>(offset);
  position = f->position;
  return 0;
}

DosDate Dos::date() const {
  const std::time_t now =
      static_cast<std::time_t>((powerOnUnixMs_ + static_cast<int64_t>(clock_.nowMs())) / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_wday)};
}

DosTime Dos::time() const {
  const int64_t nowMs = powerOnUnixMs_ + static_cast<int64_t>(clock_.nowMs());
  const std::time_t now = static_cast<std::time_t>(nowMs / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(std::min(local.tm_sec, 59)), static_cast<uint8_t>(nowMs % 1000 / 10)};
}

uint8_t Dos::setDrive(uint8_t drive) {
  if (drive < kDriveCount && drives_[drive]) currentDrive_ = drive;
  return kDriveCount;
}

int Dos::driveNumber(uint8_t drive) const {
  const int d = drive == 0 ? currentDrive_ : drive - 1;
  return d < kDriveCount && drives_[d] ? d : -1;
}

uint16_t Dos::currentDirectory(uint8_t drive, std::string& path) const {
  const int d = driveNumber(drive);
  if (d < 0) return dosError::kInvalidDrive;
  std::string text;
  for (const auto& name : currentDirectories_[d]) text += (text.empty() ? "" : "\\") + name.text();
  path = std::move(text);
  return 0;
}

uint16_t Dos::changeDirectory(std::string_view dosPath) {
  ResolvedPath path;
  if (dosPath.empty()) return dosError::kPathNotFound;
  if (const uint16_t error = resolvePath(dosPath, PathUse::Directory, driveView(), path)) return error;
  if (!drives_[path.drive]->walk(path.entries)) return dosError::kPathNotFound;
  currentDirectories_[path.drive] = std::move(path.entries);
  return 0;
}

uint16_t Dos::queryRemote(uint8_t drive, bool& remote) const {
  if (driveNumber(drive) < 0) return dosError::kInvalidDrive;
  remote = false;
  return 0;
}

uint16_t Dos::findFirst(Memory& memory, std::string_view pattern, uint8_t attributes) {
  found_.clear();
  nextFound_ = 0;
  ResolvedPath path;
  if (const uint16_t error = resolvePath(pattern, PathUse::Pattern, driveView(), path)) return error;
  if (!path.named) return dosError::kFileNotFound;
  const DosName wanted = path.entries.back();
  path.entries.pop_back();
  const DriveFiles& drive = *drives_[path.drive];
  const auto folder = drive.walk(path.entries);
  std::vector<HostEntry> entries;
  if (!folder || !drive.list(*folder, entries)) return dosError::kPathNotFound;
  if (!path.entries.empty()) {
    const auto self = drive.describe(*folder, DosName::dot());
    // ".." is the DOS parent, which need not be the host parent of a linked folder.
    const auto parentFolder = drive.walk({path.entries.begin(), path.entries.end() - 1});
    const auto parent = parentFolder ? drive.describe(*parentFolder, DosName::dotDot()) : std::nullopt;
    std::vector<HostEntry> dots;
    if (self) dots.push_back(*self);
    if (parent) dots.push_back(*parent);
    entries.insert(entries.begin(), dots.begin(), dots.end());
  }
  // Folders, hidden and system entries only when their bits are asked for, as MS-DOS finds.
  const uint8_t shown = attributes & (dosAttribute::kDirectory | dosAttribute::kHidden | dosAttribute::kSystem);
  constexpr uint8_t kAskedFor = dosAttribute::kDirectory | dosAttribute::kHidden | dosAttribute::kSystem;
  for (auto& entry : entries) {
    if (entry.name.matches(wanted) && (entry.attributes & kAskedFor & ~shown) == 0) found_.push_back(std::move(entry));
  }
  memory.write8(dta_ + findArea::kDrive, static_cast<uint8_t>(path.drive + 1));
  for (size_t i = 0; i < wanted.fcb.size(); ++i) memory.write8(dta_ + findArea::kPattern + i, wanted.fcb[i]);
  memory.write8(dta_ + findArea::kSearchAttributes, attributes);
  if (found_.empty()) return dosError::kFileNotFound;
  return findNext(memory);
}

uint16_t Dos::findNext(Memory& memory) {
  if (nextFound_ >= found_.size()) return dosError::kNoMoreFiles;
  fillFindArea(memory, found_[nextFound_++]);
  return 0;
}

void Dos::fillFindArea(Memory& memory, const HostEntry& entry) const {
  memory.write8(dta_ + findArea::kAttributes, entry.attributes);
  memory.write16(dta_ + findArea::kTime, entry.stamp.time);
  memory.write16(dta_ + findArea::kDate, entry.stamp.date);
  memory.write16(dta_ + findArea::kSize, static_cast<uint16_t>(entry.size));
  memory.write16(dta_ + findArea::kSize + 2, static_cast<uint16_t>(entry.size >> 16));
  const std::string name = entry.name.text();
  for (uint32_t i = 0; i < 13; ++i) {
    memory.write8(dta_ + findArea::kName + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  }
}

}  // namespace pc98
