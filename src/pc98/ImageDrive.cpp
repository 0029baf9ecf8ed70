#include "pc98/ImageDrive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace pc98 {

namespace {

// A descriptor on a file of its own that holds `bytes`, or -1 with errno set. Linux makes it
// nameless; the page's file system can only stat an open file by its name, so there each file of
// the image keeps one copy of its own, made again at each open.
int fileHolding(const std::vector<uint8_t>& bytes, [[maybe_unused]] const std::string& key) {
#if defined(__EMSCRIPTEN__)
  ::mkdir("/tmp", 0700);
  ::mkdir("/tmp/mriview-image", 0700);
  std::string name = "/tmp/mriview-image/";
  for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
#else
  const int fd = ::memfd_create("mriview-image-file", MFD_CLOEXEC);
#endif
  if (fd < 0) return -1;
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    put += static_cast<size_t>(n);
  }
  return fd;
}

std::optional<DosName> dosNameOf(const disk::FatName& fat) {
  DosName name;
  name.fcb = fat;
  // Only names MS-DOS could have been asked for: a lower-case or blank-holding entry is not.
  const auto exact = exactName(name.text());
  if (!exact || exact->fcb != fat) return std::nullopt;
  return name;
}

HostEntry hostEntryOf(const disk::FatEntry& e, const DosName& name, std::filesystem::path path) {
  HostEntry entry;
  entry.name = name;
  entry.path = std::move(path);
  entry.attributes = e.attributes & (dosAttribute::kReadOnly | dosAttribute::kHidden | dosAttribute::kSystem |
                                     dosAttribute::kDirectory | dosAttribute::kArchive);
  entry.stamp = {e.time, e.date};
  entry.size = e.size;
  return entry;
}

}  // namespace

ImageDrive::ImageDrive(std::shared_ptr<disk::DiskImage> image, const disk::Volume& volume)
    : image_(std::move(image)), volume_(image_->disk().subspan(volume.offset), volume.bpb) {}

std::vector<disk::FatEntry> ImageDrive::visible(uint32_t cluster) const {
  auto entries = volume_.list(cluster);
  std::erase_if(entries, [](const disk::FatEntry& e) { return e.name[0] == '.' || !dosNameOf(e.name); });
  return entries;
}

std::optional<uint32_t> ImageDrive::folderCluster(const std::filesystem::path& folder) const {
  uint32_t cluster = disk::FatVolume::kRoot;
  for (const auto& part : folder) {
    const auto name = exactName(part.string());
    if (!name) return std::nullopt;
    const auto entry = volume_.find(cluster, name->fcb);
    if (!entry || !entry->isDirectory() || entry->cluster == 0) return std::nullopt;
    cluster = entry->cluster;
  }
  return cluster;
}

std::optional<disk::FatEntry> ImageDrive::entryOf(const std::filesystem::path& path) const {
  const auto folder = folderCluster(path.parent_path());
  const auto name = exactName(path.filename().string());
  if (!folder || !name) return std::nullopt;
  return volume_.find(*folder, name->fcb);
}

bool ImageDrive::list(const std::filesystem::path& folder, std::vector<HostEntry>& entries) const {
  try {
    const auto cluster = folderCluster(folder);
    if (!cluster) return false;
    std::vector<HostEntry> found;
    for (const auto& e : visible(*cluster)) {
      const DosName name = *dosNameOf(e.name);
      found.push_back(hostEntryOf(e, name, folder / name.text()));
    }
    // Sorted as a folder drive lists; of two entries of one name the first in the directory wins.
    std::stable_sort(found.begin(), found.end(),
                     [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const HostEntry& a, const HostEntry& b) { return a.name == b.name; }),
                found.end());
    entries.insert(entries.end(), found.begin(), found.end());
    return true;
  } catch (const disk::ImageError&) {
    return false;
  }
}

std::optional<HostEntry> ImageDrive::find(const std::filesystem::path& folder, const DosName& name) const {
  try {
    const auto cluster = folderCluster(folder);
    if (!cluster) return std::nullopt;
    const auto entry = volume_.find(*cluster, name.fcb);
    if (!entry || entry->name[0] == '.' || !dosNameOf(entry->name)) return std::nullopt;
    return hostEntryOf(*entry, name, folder / name.text());
  } catch (const disk::ImageError&) {
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> ImageDrive::walk(const std::vector<DosName>& directories) const {
  std::filesystem::path folder;
  for (const auto& name : directories) folder /= name.text();
  try {
    if (!folderCluster(folder)) return std::nullopt;
  } catch (const disk::ImageError&) {
    return std::nullopt;
  }
  return folder;
}

std::optional<HostEntry> ImageDrive::describe(const std::filesystem::path& folder, const DosName& as) const {
  HostEntry self;
  self.name = as;
  self.path = folder;
  self.attributes = dosAttribute::kDirectory;
  self.stamp = {0, (1 << 5) | 1};
  if (folder.empty()) return self;  // the root has no entry of its own
  try {
    const auto entry = entryOf(folder);
    if (!entry || !entry->isDirectory()) return std::nullopt;
    // The folder's own "." entry carries its stamp as MS-DOS shows it.
    const auto own = volume_.list(entry->cluster);
    const auto dot = std::find_if(own.begin(), own.end(), [](const disk::FatEntry& e) {
      return e.name == disk::FatName{'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    });
    self.stamp = dot != own.end() ? DosStamp{dot->time, dot->date} : DosStamp{entry->time, entry->date};
    return self;
  } catch (const disk::ImageError&) {
    return std::nullopt;
  }
}

int ImageDrive::open(const std::filesystem::path& path, int flags, mode_t) const {
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC))) {
    errno = EROFS;
    return -1;
  }
  try {
    const auto entry = entryOf(path);
    if (!entry) {
      errno = ENOENT;
      return -1;
    }
    if (entry->isDirectory()) {
      errno = EISDIR;
      return -1;
    }
    return fileHolding(volume_.read(*entry),
                       std::to_string(reinterpret_cast<uintptr_t>(this)) + path.string());
  } catch (const disk::ImageError&) {
    errno = EIO;
    return -1;
  }
}

std::pair<std::filesystem::path, int> imageAndPartition(const std::filesystem::path& given) {
  const std::string text = given.string();
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return {given, 0};
  const std::string digits = text.substr(colon + 1);
  if (digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {given, 0};
  std::error_code ec;
  // A file whose own name ends in ":N" is that file.
  if (std::filesystem::is_regular_file(given, ec)) return {given, 0};
  return {text.substr(0, colon), std::atoi(digits.c_str())};
}

std::vector<std::unique_ptr<DriveFiles>> imageDrives(const std::filesystem::path& image, int partition) {
  auto disk = std::make_shared<disk::DiskImage>(disk::DiskImage::read(image));
  std::vector<std::unique_ptr<DriveFiles>> drives;
  for (const auto& volume : disk->volumes()) {
    if (partition != 0 && volume.number != partition) continue;
    try {
      disk::FatVolume(disk->disk().subspan(volume.offset), volume.bpb).check();
    } catch (const disk::ImageError& e) {
      throw disk::ImageError(image.string() +
                             (disk->volumes().size() > 1 ? ":" + std::to_string(volume.number) : "") + ": " +
                             e.what());
    }
    drives.push_back(std::make_unique<ImageDrive>(disk, volume));
  }
  if (drives.empty()) {
    std::string numbers;
    for (const auto& volume : disk->volumes())
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(volume.number);
    throw disk::ImageError(image.string() + ": no MS-DOS partition " + std::to_string(partition) +
                           " (its MS-DOS partitions: " + numbers + ")");
  }
  return drives;
}

}  // namespace pc98
