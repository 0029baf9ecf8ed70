#include "frontend/common/DataFolder.h"

#include <algorithm>
#include <cctype>

#include "disk/DiskImage.h"
#include "pc98/ImageDrive.h"

namespace frontend {

namespace {

// A disk image as drive A: holds MRIDATA\ when its first MS-DOS volume does.
bool imageHoldsDataFolder(const std::filesystem::path& given) {
  const auto [image, partition] = pc98::imageAndPartition(given);
  try {
    const auto drives = pc98::imageDrives(image, partition);
    const auto found = drives.front()->find({}, *pc98::exactName("MRIDATA"));
    return found && found->isDirectory();
  } catch (const disk::ImageError&) {
    return false;
  }
}

// MS-DOS matches names without regard to case, and so does drive A:.
bool holdsDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec) &&
      std::filesystem::is_regular_file(pc98::imageAndPartition(folder).first, ec))
    return imageHoldsDataFolder(folder);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "MRIDATA" && it->is_directory(ec)) return true;
  }
  return false;
}

std::string lookedIn(const std::filesystem::path& folder, bool named) {
  return "mriview: looked for A:\\MRIDATA\\ in " + folder.string() +
         (named ? " (drive A:)" : " (drive A:, the current directory)") + " and found none";
}

}  // namespace

std::optional<std::filesystem::path> installedSamples() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const std::filesystem::path samples = (program.parent_path() / MRIVIEW_SAMPLES_FROM_BIN).lexically_normal();
  if (!holdsDataFolder(samples)) return std::nullopt;
  return samples;
}

std::string placeDriveA(std::vector<pc98::DriveMapping>& drives, const std::filesystem::path& currentDir,
                        const std::optional<std::filesystem::path>& samples) {
  const auto named =
      std::find_if(drives.begin(), drives.end(), [](const auto& d) { return d.letter == 'A'; });
  const bool isNamed = named != drives.end();
  const std::filesystem::path folder = isNamed ? named->folder : currentDir;
  if (holdsDataFolder(folder)) return "";
  if (!samples)
    return lookedIn(folder, isNamed) +
           "; cd into a folder that holds MRIDATA/, or name one with --drive A=DIR\n";
  const std::string offer = "--drive A=" + samples->string();
  if (isNamed) return lookedIn(folder, isNamed) + "; the installed samples: " + offer + "\n";
  drives.push_back({'A', *samples});
  return lookedIn(folder, isNamed) + "; opening the installed samples instead (" + offer + ")\n";
}

std::string drivesOffTheList(const std::vector<pc98::DriveMapping>& drives) {
  // Drive A: is there whether it is named or not.
  std::string letters = "A";
  for (const auto& drive : drives)
    if (drive.letter != 'A') letters += drive.letter;
  std::sort(letters.begin(), letters.end());
  const char lastListed = static_cast<char>('A' + letters.size() - 1);
  std::string off;
  for (const char letter : letters)
    if (letter > lastListed) off += off.empty() ? std::string{letter, ':'} : std::string{' ', letter, ':'};
  if (off.empty()) return "";
  return "mriview: the file selector's drive list shows as many drives as there are, from A: (A: to " +
         std::string{lastListed, ':'} + " here), so it does not reach " + off +
         "; typing the drive in the path field does (HOME, then " + std::string{off[0], ':'} +
         "); to list every drive, give them as A:, B:, C: ... without a gap\n";
}

}  // namespace frontend
