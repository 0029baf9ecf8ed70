/*
 * Moves files between host folders and a FAT volume inside a disk image. A text naming an image
 * and a path in it is parsed into a spot; opening the spot reads the image whole into memory and
 * walks its file system before use. Copying out turns cluster chains into host files. Copying in
 * changes the bytes in memory and replaces the image file as its last step, so an earlier throw
 * leaves that file as it was.
 */
#include "disk/transfer/ImageTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "disk/DiskImage.h"
#include "disk/FatVolume.h"
#include "disk/NewFloppy.h"
#include "pairs/Placement.h"
#include "pc98/DriveFiles.h"
#include "pc98/Sjis.h"

namespace disk {
namespace fs = std::filesystem;

namespace {

// Host names are UTF-8, an image's names Shift-JIS, converted as the drives convert them.
std::optional<std::string> toSjis(const std::string& utf8) {
  bool lossy = false;
  std::string sjis = pc98::utf8ToSjis(utf8, &lossy);
  if (lossy) return std::nullopt;
  return sjis;
}

std::optional<std::string> toUtf8(const std::string& sjis) {
  std::string utf8 = pc98::sjisToUtf8(sjis);
  // These three bytes are U+FFFD, the replacement character; finding it means the name did not
  // convert, and the caller gets nothing rather than a changed name.
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
  return utf8;
}

FatName fatName(const std::string& hostName, const std::string& where) {
  const auto sjis = toSjis(hostName);
  const auto name = sjis ? fatNameOf(*sjis) : std::nullopt;
  if (!name) throw ImageError(where + ": '" + hostName + "' is not an MS-DOS (8.3) name");
  return *name;
}

FatStamp stampOf(std::time_t when) {
  const pc98::DosStamp stamp = pc98::dosStampOf(when);
  return {stamp.time, stamp.date};
}

// Unpacks the MS-DOS fields: date 1E6Fh gives year 15 (tm_year 95), month 3 (tm_mon 2) and day 15,
// so 1995-03-15. A month or day of 0 is raised to 1, as mktime would otherwise roll back into the
// month before. Seconds are kept in steps of two, and tm_isdst of -1 leaves summer time to mktime.
std::time_t timeOf(uint16_t time, uint16_t date) {
  std::tm local{};
  local.tm_year = (date >> 9) + 80;
  local.tm_mon = std::max((date >> 5) & 0x0F, 1) - 1;
  local.tm_mday = std::max(date & 0x1F, 1);
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::vector<uint8_t> readHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the stream failed without end of file, so it throws here
  // instead of passing as an empty file.
  if (!in.good() && !in.eof()) throw ImageError("cannot read " + file.string());
  return bytes;
}

// The image read whole and the volume the spot is on, checked before anything is taken from it.
struct OpenImage {
  DiskImage image;
  Volume volume;

  explicit OpenImage(const ImageSpot& spot) : image(DiskImage::read(spot.image)) {
    const auto& volumes = image.volumes();
    const auto found = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) {
      // Partition 0 matches whichever volume comes first in the list.
      return spot.partition == 0 || v.number == spot.partition;
    });
    if (found == volumes.end())
      throw ImageError(spot.image.string() + ": no MS-DOS partition " + std::to_string(spot.partition));
    volume = *found;
    try {
      fat().check();
    } catch (const ImageError& e) {
      throw ImageError(spot.image.string() + ": " + e.what());
    }
  }
  // The result is a view of the bytes held by `image`: writes through it change the image in
  // memory, and it must not outlive this object.
  FatVolume fat() { return FatVolume(image.disk().subspan(volume.offset), volume.bpb); }
};

void copyFileOut(const FatVolume& fat, const FatEntry& entry, const fs::path& dir) {
  const auto name = toUtf8(fatNameText(entry.name));
  if (!name) throw ImageError("the name of " + fatNameText(entry.name) + " is not Shift-JIS");
  const fs::path target = dir / *name;
  const auto bytes = fat.read(entry);
  std::ofstream out(target, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, since buffered bytes may fail to reach the disk only at this point.
  out.close();
  if (!out) throw ImageError("cannot write " + target.string());
  // The image's stamp, so that the copy shows the date the viewer would.
  const std::time_t when = timeOf(entry.time, entry.date);
  // Access and modification time both get the stamp. The result of the call is not looked at, so a
  // host that refuses the times still keeps the copy.
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, target.c_str(), times, 0);
}

// Calls itself for each folder, with `where` growing by one name for the messages. A throw midway
// leaves the volume in memory part-filled, so the caller must then drop it.
void carryIn(FatVolume& fat, uint32_t folder, const fs::path& from, const std::string& where, bool replace) {
  std::vector<fs::directory_entry> entries(fs::directory_iterator(from), fs::directory_iterator{});
  // A directory iterator gives no fixed order; sorting makes the same folder go in the same way
  // each time.
  std::sort(entries.begin(), entries.end());
  for (const auto& entry : entries) {
    const std::string hostName = entry.path().filename().string();
    const FatName name = fatName(hostName, where);
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0) throw ImageError("cannot read " + entry.path().string());
    if (entry.is_directory()) {
      const uint32_t inner = fat.makeDirectory(folder, name, stampOf(info.st_mtime));
      carryIn(fat, inner, entry.path(), where + fatNameText(name) + "\\", replace);
      continue;
    }
    if (!replace && fat.find(folder, name))
      throw ImageError(where + fatNameText(name) + " exists in the image (use --force to replace it)");
    fat.writeFile(folder, name, readHostFile(entry.path()), stampOf(info.st_mtime));
  }
}

}  // namespace

// Traced for "DISK.HDI:2:\MRIDATA\PHANTOM.IM2": the part before the first colon is a file, the
// rest starts with one digit and a colon, so the partition is 2 and the names are MRIDATA and
// PHANTOM.IM2.
std::optional<ImageSpot> imageSpot(const std::string& text, bool wholeFile) {
  std::error_code ec;
  ImageSpot spot;
  spot.text = text;
  std::string rest;
  bool found = false;
  // A host path may hold colons of its own, so each one is tried until the text before it is a
  // regular file and what follows can be a path.
  for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1)) {
    if (!fs::is_regular_file(text.substr(0, colon), ec)) continue;
    spot.image = text.substr(0, colon);
    rest = text.substr(colon + 1);
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // One or two digits count as a partition only when the text ends there or a colon follows,
    // which also keeps stoi within range.
    if (digits > 0 && digits <= 2 && (digits == rest.size() || rest[digits] == ':')) {
      spot.partition = std::stoi(rest.substr(0, digits));
      // Skips the digits and their colon. For "DISK.HDI:2" there is no second colon, and the min
      // keeps substr from starting past the end, where it would throw.
      rest = rest.substr(std::min(rest.size(), digits + 1));
    }
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') continue;
    found = true;
    break;
  }
  if (!found) {
    if (!wholeFile || !fs::is_regular_file(text, ec)) return std::nullopt;
    spot.image = text;
  }
  size_t at = 0;
  // Split while still UTF-8: in Shift-JIS the second byte of a character can be 5Ch, the
  // backslash. Empty parts are passed over, so leading, doubled and closing separators add no
  // name.
  while (at < rest.size()) {
    const size_t end = rest.find_first_of("\\/", at);
    const std::string part = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!part.empty()) {
      // Called for its throw alone; the name is kept as typed and converted again when used.
      fatName(part, text);
      spot.names.push_back(part);
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return spot;
}

ScratchFolder::ScratchFolder() {
  std::string name = (fs::temp_directory_path() / "mriview-image-XXXXXX").string();
  // mkdtemp writes the real name over the six X's, so `name` must be a writable buffer and is the
  // folder's path afterwards.
  if (!::mkdtemp(name.data())) throw ImageError(std::string("cannot make a scratch folder: ") + std::strerror(errno));
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code form reports a failed removal there instead of throwing out of a destructor.
  fs::remove_all(path_, ec);
}

fs::path copyOut(const ImageSpot& spot, const fs::path& into) {
  OpenImage open(spot);
  const FatVolume fat = open.fat();
  uint32_t folder = FatVolume::kRoot;
  std::string folderName = "ROOT";
  for (size_t k = 0; k < spot.names.size(); ++k) {
    const FatName name = fatName(spot.names[k], spot.text);
    const auto entry = fat.find(folder, name);
    if (!entry) throw ImageError(spot.text + ": " + fatNameText(name) + " is not in the image");
    if (!entry->isDirectory()) {
      if (k + 1 != spot.names.size()) throw ImageError(spot.text + ": " + fatNameText(name) + " is not a folder");
      copyFileOut(fat, *entry, into);
      const std::string text = fatNameText(name);
      if (text.size() > 4 && text.substr(text.size() - 4) == ".IM2") {
        auto second = name;
        // The last byte of the padded name is the extension's third letter, so PHANTOM.IM2 becomes
        // PHANTOM.IM3. A missing partner is passed over without an error.
        second[10] = '3';
        if (const auto other = fat.find(folder, second)) copyFileOut(fat, *other, into);
      }
      return into / *toUtf8(text);
    }
    folder = entry->cluster;
    folderName = *toUtf8(fatNameText(name));
  }
  const fs::path dir = into / folderName;
  fs::create_directories(dir);
  // One level deep: folders in the directory, "." and ".." among them, are not copied.
  for (const auto& entry : fat.list(folder))
    if (!entry.isDirectory() && entry.name[0] != '.') copyFileOut(fat, entry, dir);
  return dir;
}

void copyIn(const fs::path& from, const ImageSpot& spot, bool replace) {
  // Write bits as the person set them count even for root, who may write anything.
  struct stat info {};
  if (::access(spot.image.c_str(), W_OK) != 0 || (::stat(spot.image.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR)))
    throw ImageError(spot.image.string() + " is read-only: nothing written");
  OpenImage open(spot);
  FatVolume fat = open.fat();
  uint32_t folder = FatVolume::kRoot;
  std::string where = spot.image.string() + ":\\";
  const FatStamp now = stampOf(std::time(nullptr));
  for (const auto& part : spot.names) {
    const FatName name = fatName(part, spot.text);
    // Steps down one folder at a time, making the missing ones, in memory like all that follows
    // until the final write.
    folder = fat.makeDirectory(folder, name, now);
    where += fatNameText(name) + "\\";
  }
  try {
    carryIn(fat, folder, from, where, replace);
  } catch (const ImageError& e) {
    throw ImageError(std::string(e.what()) + "; nothing written to " + spot.image.string());
  }
  // Beside the old image, then over it in one step.
  pairs::writeFile(spot.image, open.image.fileBytes(), true);
}

// No buffer is set for the stream, so characters arrive here one by one. They wait for the newline
// because a scratch name may come in several pieces and could not be matched before it is whole.
int SpotLines::overflow(int c) {
  if (c == traits_type::eof()) return 0;
  line_.push_back(static_cast<char>(c));
  if (c == '\n') sync();
  return c;
}

int SpotLines::sync() {
  // The search goes on after the inserted text, so a spot that itself contains the scratch name
  // cannot loop. An empty scratch name would match everywhere and is left alone.
  for (size_t at = line_.find(scratch_); !scratch_.empty() && at != std::string::npos;
       at = line_.find(scratch_, at + spot_.size()))
    line_.replace(at, scratch_.size(), spot_);
  out_ << line_;
  out_.flush();
  line_.clear();
  return 0;
}

void makeFloppy(const fs::path& image, bool replace) {
  const auto serial = static_cast<uint32_t>(std::time(nullptr));
  const auto disk = newFloppy2hd(serial);
  std::string ext = image.extension().string();
  // Lowered so that .FDI counts as .fdi; the unsigned char matters, as tolower is undefined for
  // negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto bytes = ext == ".fdi" ? DiskImage::wrap(Container::Fdi, disk, floppy2hdBpb())
                                   : std::vector<uint8_t>(disk.begin(), disk.end());
  pairs::writeFile(image, bytes, replace);
}

}  // namespace disk
