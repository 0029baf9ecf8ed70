// Arbitrary bytes as a disk image: recognising it, finding its volumes, walking every folder and
// reading every file must end, stay inside the image and say what is damaged; a write into what
// was read must leave a volume that checks again or a refusal.
#include <cstdint>
#include <memory>
#include <vector>

#include "disk/DiskImage.h"
#include "disk/FatVolume.h"
#include "pc98/ImageDrive.h"

namespace {

void walk(const disk::FatVolume& fat, uint32_t folder, int depth) {
  if (depth > 8) return;
  for (const auto& entry : fat.list(folder)) {
    if (entry.name[0] == '.') continue;
    if (entry.isDirectory())
      walk(fat, entry.cluster, depth + 1);
    else
      fat.read(entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (4u << 20)) return 0;
  try {
    auto image = std::make_shared<disk::DiskImage>(disk::DiskImage::fromBytes({data, data + size}));
    for (const auto& volume : image->volumes()) {
      disk::FatVolume fat(image->disk().subspan(volume.offset), volume.bpb);
      try {
        fat.check();
        walk(fat, disk::FatVolume::kRoot, 0);
      } catch (const disk::ImageError&) {
        continue;
      }
      // What the MS-DOS services see of it.
      pc98::ImageDrive drive(image, volume);
      std::vector<pc98::HostEntry> entries;
      drive.list({}, entries);
      try {
        const uint32_t folder = fat.makeDirectory(disk::FatVolume::kRoot, *disk::fatNameOf("MRIDATA"), {});
        fat.writeFile(folder, *disk::fatNameOf("X.IM2"), std::vector<uint8_t>(3000, 7), {});
        fat.check();
      } catch (const disk::ImageError&) {
      }
      image->fileBytes();
    }
  } catch (const disk::ImageError&) {
  }
  return 0;
}
