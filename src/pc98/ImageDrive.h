#pragma once
// A drive held by a FAT volume of a disk image (--drive B=DISK.HDM): listed, found and opened as
// a folder drive is, with the directory's own names, attributes and stamps. The drive only reads:
// a file opened is a copy of its bytes, and opening for writing is refused, as on a floppy with its
// write-protect tab set. A damaged volume reads as unreadable folders and files, never as others.
#include <memory>
#include <string>
#include <vector>

#include "disk/DiskImage.h"
#include "disk/FatVolume.h"
#include "pc98/DriveFiles.h"

namespace pc98 {

class ImageDrive final : public DriveFiles {
 public:
  ImageDrive(std::shared_ptr<disk::DiskImage> image, const disk::Volume& volume);

  bool list(const std::filesystem::path& folder, std::vector<HostEntry>& entries) const override;
  std::optional<HostEntry> find(const std::filesystem::path& folder, const DosName& name) const override;
  std::optional<std::filesystem::path> walk(const std::vector<DosName>& directories) const override;
  std::optional<HostEntry> describe(const std::filesystem::path& folder, const DosName& as) const override;
  int open(const std::filesystem::path& path, int flags, mode_t mode = 0) const override;

 private:
  // The entry a path names, and the first cluster of the folder a folder path names.
  std::optional<disk::FatEntry> entryOf(const std::filesystem::path& path) const;
  std::optional<uint32_t> folderCluster(const std::filesystem::path& folder) const;
  std::vector<disk::FatEntry> visible(uint32_t cluster) const;

  std::shared_ptr<disk::DiskImage> image_;
  disk::FatVolume volume_;
};

// The drives an image gives: every FAT volume on it, or the one numbered `partition` (from 1, as
// IMAGE:N names it). Throws disk::ImageError saying why an image gives none.
std::vector<std::unique_ptr<DriveFiles>> imageDrives(const std::filesystem::path& image, int partition = 0);

// "DISK.HDI:2" → the image and its partition number; a path without ":N" gives 0.
std::pair<std::filesystem::path, int> imageAndPartition(const std::filesystem::path& given);

}  // namespace pc98
