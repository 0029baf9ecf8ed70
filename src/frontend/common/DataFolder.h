#pragma once
// Where drive A: is when the command line leaves it open. The viewer reads A:\MRIDATA\; started
// in a folder without one, an installed viewer opens on its sample slices instead and says so,
// and a drive A: named without one is pointed out, with the samples offered.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc98/Machine.h"

namespace frontend {

// The installed samples' folder (it holds MRIDATA/), found from where the program is: none for a
// program in its build tree.
std::optional<std::filesystem::path> installedSamples();

// Names drive A: in `drives` when it falls to the samples. Returns what to tell the person on
// standard error; empty when A: holds MRIDATA/.
std::string placeDriveA(std::vector<pc98::DriveMapping>& drives, const std::filesystem::path& currentDir,
                        const std::optional<std::filesystem::path>& samples);

// The drive list of the file selector shows one line for each drive from A: on, so a lettered
// drive past that count is reached only by typing it: what to tell the person, or empty.
std::string drivesOffTheList(const std::vector<pc98::DriveMapping>& drives);

}  // namespace frontend
