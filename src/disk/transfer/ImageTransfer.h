#pragma once
// The data tools' way into and out of a disk image: pairs are made (or read) in a scratch folder as
// for any folder, then carried into the image (or out of it). An image is changed whole or not at
// all: the new image is written beside the old one and renamed over it, so a crash or a full disk
// never leaves a half-written file system.
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace disk {

// A place in an image: "DISK.HDM:\MRIDATA\", "DISK.HDI:2:\MRIDATA\PHANTOM.IM2", "DISK.HDM:".
struct ImageSpot {
  std::filesystem::path image;
  int partition = 0;               // 0: the image's first MS-DOS volume
  std::vector<std::string> names;  // the path in the image, one 8.3 name a step
  std::string text;                // as the person wrote it, for messages
};

// The spot `text` names when it starts with a disk image's file name and a colon; with
// `wholeFile`, the file name alone names the image's root too. Nothing when the text names no
// image file. Throws ImageError for a name in it that MS-DOS would refuse.
std::optional<ImageSpot> imageSpot(const std::string& text, bool wholeFile);

// A folder of its own under the system's temporary folder, removed with this object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies what the spot names into `into` (a folder's files, or one file with, for a pair's .IM2,
// its .IM3), keeping the image's names and stamps; returns the host path that stands for the spot.
std::filesystem::path copyOut(const ImageSpot& spot, const std::filesystem::path& into);

// Carries every file and folder under `from` into the spot's folder, made when missing. A file
// already there is replaced only with `replace`; throws ImageError (having changed nothing) for a
// taken name, no room, a damaged or read-only image.
void copyIn(const std::filesystem::path& from, const ImageSpot& spot, bool replace);

// Lines written through it reach `out` with the scratch folder's name given as the image's place,
// so that messages name what the person named.
class SpotLines : public std::streambuf {
 public:
  SpotLines(std::ostream& out, std::string scratch, std::string spot)
      : out_(out), scratch_(std::move(scratch)), spot_(std::move(spot)) {}
  ~SpotLines() override { sync(); }

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  std::ostream& out_;
  std::string scratch_;
  std::string spot_;
  std::string line_;
};

// An empty 2HD floppy image: Anex86's FDI when the name ends in .fdi, else raw sectors (.hdm).
void makeFloppy(const std::filesystem::path& image, bool replace);

}  // namespace disk
