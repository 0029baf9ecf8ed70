#include "pc98/DosPath.h"

#include <cstring>

#include "pc98/Sjis.h"

namespace pc98 {

namespace {

constexpr size_t kBaseBytes = 8;
constexpr size_t kExtensionBytes = 3;
constexpr std::string_view kRefused = R"("*+,./:;<=>?[\]|)";

bool isTrail(uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Single bytes MS-DOS takes in a name: printable ASCII but the reserved marks, and the half-width
// katakana. The blank is only padding and is checked by the caller.
bool isNameByte(uint8_t byte) {
  if (byte >= 0xA1 && byte <= 0xDF) return true;
  if (byte < 0x20 || byte > 0x7E) return false;
  return kRefused.find(static_cast<char>(byte)) == std::string_view::npos;
}

uint8_t foldLetter(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// The length of the character at the front of `bytes` (1 or 2), or 0 for a broken pair.
size_t characterLength(std::string_view bytes) {
  if (!isSjisLead(static_cast<uint8_t>(bytes[0]))) return 1;
  return bytes.size() >= 2 && isTrail(static_cast<uint8_t>(bytes[1])) ? 2 : 0;
}

// One field (base or extension) into `field`, cut at `width` bytes without splitting a pair; "*"
// fills the rest of the field with '?'. Every byte is checked, kept or not.
bool readField(std::string_view bytes, bool wildcards, uint8_t* field, size_t width) {
  size_t used = 0;
  bool full = false;
  while (!bytes.empty()) {
    const size_t length = characterLength(bytes);
    if (length == 0) return false;
    const auto first = static_cast<uint8_t>(bytes[0]);
    if (length == 1 && (first == '*' || first == '?')) {
      if (!wildcards) return false;
      if (first == '*') {
        for (; !full && used < width; ++used) field[used] = '?';
        full = true;
      }
    } else if (length == 1 && !isNameByte(first)) {
      return false;
    }
    if (!full && used + length > width) full = true;
    if (!full) {
      field[used] = length == 1 ? foldLetter(first) : first;
      if (length == 2) field[used + 1] = static_cast<uint8_t>(bytes[1]);
      used += length;
    }
    bytes.remove_prefix(length);
  }
  // A blank is padding: it may only trail what is kept.
  for (size_t i = 1; i < used; ++i) {
    if (field[i - 1] == ' ' && field[i] != ' ') return false;
  }
  return true;
}

std::string foldCase(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    const size_t length = std::max<size_t>(characterLength(bytes), 1);
    if (length == 1) {
      out += static_cast<char>(foldLetter(static_cast<uint8_t>(bytes[0])));
    } else {
      out += bytes.substr(0, 2);
    }
    bytes.remove_prefix(std::min(length, bytes.size()));
  }
  return out;
}

std::vector<std::string_view> splitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  size_t i = 0;
  while (i < path.size()) {
    if (isSeparator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = ++i;
    } else {
      i += std::max<size_t>(characterLength(path.substr(i)), 1);
    }
  }
  parts.push_back(path.substr(start, std::min(i, path.size()) - start));
  return parts;
}

}  // namespace

std::string DosName::text() const {
  auto field = [this](size_t from, size_t width) {
    std::string s(reinterpret_cast<const char*>(fcb.data()) + from, width);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::string name = field(0, kBaseBytes);
  const std::string extension = field(kBaseBytes, kExtensionBytes);
  if (fcb[0] == '.') return name + extension;
  return extension.empty() ? name : name + "." + extension;
}

bool DosName::matches(const DosName& pattern) const {
  for (size_t i = 0; i < fcb.size(); ++i) {
    if (pattern.fcb[i] != '?' && pattern.fcb[i] != fcb[i]) return false;
  }
  return true;
}

std::strong_ordering DosName::operator<=>(const DosName& other) const {
  return std::memcmp(fcb.data(), other.fcb.data(), fcb.size()) <=> 0;
}

DosName DosName::dot() {
  DosName name;
  name.fcb.fill(' ');
  name.fcb[0] = '.';
  return name;
}

DosName DosName::dotDot() {
  DosName name = dot();
  name.fcb[1] = '.';
  return name;
}

std::optional<DosName> readComponent(std::string_view bytes, bool wildcards) {
  DosName name;
  name.fcb.fill(' ');
  const size_t dot = bytes.find('.');  // a dot is never a trail byte
  const std::string_view base = bytes.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : bytes.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) return std::nullopt;
  if (!readField(base, wildcards, name.fcb.data(), kBaseBytes)) return std::nullopt;
  if (!readField(extension, wildcards, name.fcb.data() + kBaseBytes, kExtensionBytes)) return std::nullopt;
  if (name.fcb[0] == ' ') return std::nullopt;
  return name;
}

std::optional<DosName> exactName(std::string_view sjis) {
  auto name = readComponent(sjis, false);
  if (!name || name->text() != foldCase(sjis)) return std::nullopt;
  return name;
}

uint16_t resolvePath(std::string_view name, PathUse use, const DriveView& drives, ResolvedPath& out) {
  out = {};
  if (name.empty() && use != PathUse::Directory) return dosError::kFileNotFound;
  int drive = drives.currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = foldLetter(static_cast<uint8_t>(name[0]));
    if (letter < 'A' || letter > 'Z') return dosError::kPathNotFound;
    drive = letter - 'A';
    name.remove_prefix(2);
  }
  if (drive < 0 || drive >= kDriveCount || !((drives.mappedDrives >> drive) & 1))
    return dosError::kPathNotFound;
  out.drive = drive;
  const bool absolute = !name.empty() && isSeparator(name[0]);
  if (absolute) name.remove_prefix(1);
  if (!absolute) out.entries = drives.currentDirectories[drive];

  const auto parts = splitComponents(name);
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string_view part = parts[k];
    const bool last = k + 1 == parts.size();
    out.named = false;
    if (part == ".") continue;
    if (part == "..") {
      if (out.entries.empty()) return dosError::kPathNotFound;
      out.entries.pop_back();
      continue;
    }
    if (part.empty()) {
      if (last) continue;
      return dosError::kPathNotFound;
    }
    const bool leaf = last && use != PathUse::Directory;
    auto component = readComponent(part, leaf && use == PathUse::Pattern);
    if (!component) return leaf ? dosError::kFileNotFound : dosError::kPathNotFound;
    out.entries.push_back(*component);
    out.named = true;
  }
  return 0;
}

}  // namespace pc98
