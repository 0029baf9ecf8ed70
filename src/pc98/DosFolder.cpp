#include "pc98/DosFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <utility>

#include "pc98/Sjis.h"

namespace pc98 {

namespace {

// A host name as MS-DOS would see it: UTF-8 turned into Shift-JIS, then it must already be a
// valid 8.3 name.
std::optional<DosName> dosNameOfHost(const std::string& hostName) {
  const bool ascii = std::all_of(hostName.begin(), hostName.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) return exactName(hostName);
  bool lossy = false;
  const std::string sjis = utf8ToSjis(hostName, &lossy);
  if (lossy) return std::nullopt;
  return exactName(sjis);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  bool statInto(struct stat& info) const { return fd_ >= 0 && ::fstat(fd_, &info) == 0; }

 private:
  int fd_;
};

constexpr DosStamp kEarliest{0, (1 << 5) | 1};
constexpr DosStamp kLatest{(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};

}  // namespace

DosStamp dosStampOf(int64_t unixSeconds) {
  const auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return unixSeconds < 0 ? kEarliest : kLatest;
  const int year = local.tm_year + 1900;
  if (year < 1980) return kEarliest;
  if (year > 2107) return kLatest;
  DosStamp stamp;
  stamp.time =
      static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (std::min(local.tm_sec, 59) / 2));
  stamp.date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  return stamp;
}

std::optional<std::filesystem::path> DosFolder::target(const std::filesystem::path& link) const {
  // The kernel's answer is only a candidate: the walk from the drive's folder checks it again.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(root_ / link, error);
  if (error) return std::nullopt;
  auto [r, step] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (r != root_.end()) return std::nullopt;
  std::filesystem::path relative;
  for (; step != real.end(); ++step) relative /= *step;
  return relative;
}

std::optional<HostEntry> DosFolder::examine(const std::filesystem::path& path, const DosName& name) const {
  Descriptor fd(open(path, O_PATH));
  struct stat info {};
  if (!fd.statInto(info)) return std::nullopt;
  std::filesystem::path real = path;
  if (S_ISLNK(info.st_mode)) {
    auto inside = target(path);
    if (!inside) return std::nullopt;
    real = std::move(*inside);
    fd = Descriptor(open(real, O_PATH));
    if (!fd.statInto(info)) return std::nullopt;
  }
  // Links met again (swapped in meanwhile), FIFOs, devices and sockets stay invisible: reading
  // one could hang the program.
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return std::nullopt;
  HostEntry entry;
  entry.name = name;
  entry.path = std::move(real);
  entry.stamp = dosStampOf(info.st_mtime);
  if (S_ISDIR(info.st_mode)) {
    entry.attributes = dosAttribute::kDirectory;
  } else {
    entry.attributes = dosAttribute::kArchive | ((info.st_mode & S_IWUSR) ? 0 : dosAttribute::kReadOnly);
    entry.size = static_cast<uint32_t>(std::min<int64_t>(info.st_size, 0xFFFFFFFF));
  }
  return entry;
}

bool DosFolder::hostNames(const std::filesystem::path& folder, std::vector<std::string>& names) const {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view host = entry->d_name;
    if (host != "." && host != "..") names.emplace_back(host);
  }
  const bool complete = errno == 0;
  ::closedir(listing);
  return complete;
}

bool DosFolder::list(const std::filesystem::path& folder, std::vector<HostEntry>& entries) const {
  std::vector<std::string> hosts;
  if (!hostNames(folder, hosts)) return false;
  std::vector<std::pair<DosName, std::string>> named;
  for (auto& host : hosts) {
    if (auto name = dosNameOfHost(host)) named.emplace_back(*name, std::move(host));
  }
  std::sort(named.begin(), named.end());
  for (const auto& [name, host] : named) {
    if (!entries.empty() && entries.back().name == name) continue;
    if (auto entry = examine(folder / host, name)) entries.push_back(std::move(*entry));
  }
  return true;
}

std::optional<HostEntry> DosFolder::find(const std::filesystem::path& folder, const DosName& name) const {
  std::vector<std::string> hosts;
  if (!hostNames(folder, hosts)) return std::nullopt;
  std::erase_if(hosts, [&](const std::string& host) { return dosNameOfHost(host) != name; });
  std::sort(hosts.begin(), hosts.end());
  for (const auto& host : hosts) {
    if (auto entry = examine(folder / host, name)) return entry;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> DosFolder::walk(const std::vector<DosName>& directories) const {
  std::filesystem::path folder;
  for (const auto& name : directories) {
    auto entry = find(folder, name);
    if (!entry || !entry->isDirectory()) return std::nullopt;
    folder = std::move(entry->path);
  }
  return folder;
}

std::optional<HostEntry> DosFolder::describe(const std::filesystem::path& folder, const DosName& as) const {
  return examine(folder, as);
}

}  // namespace pc98
