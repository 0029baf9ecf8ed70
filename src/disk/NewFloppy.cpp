#include "disk/NewFloppy.h"

#include <algorithm>
#include <cstring>

#include "disk/Bytes.h"
#include "disk/DiskImage.h"

namespace disk {

std::vector<uint8_t> newFloppy2hd(uint32_t volumeSerial) {
  const Bpb b = floppy2hdBpb();
  std::vector<uint8_t> disk(kFloppy2hdBytes, 0);
  const std::span<uint8_t> d(disk);
  // A jump over the block to a boot code that only halts: the disk holds data, not a system.
  d[0] = 0xEB;
  d[1] = 0x3C;
  d[2] = 0x90;
  std::memcpy(&d[3], "MRIVIEW ", 8);
  put16(d, 11, b.bytesPerSector);
  d[13] = static_cast<uint8_t>(b.sectorsPerCluster);
  put16(d, 14, b.reservedSectors);
  d[16] = static_cast<uint8_t>(b.fatCount);
  put16(d, 17, b.rootEntries);
  put16(d, 19, b.totalSectors);
  d[21] = b.media;
  put16(d, 22, b.sectorsPerFat);
  put16(d, 24, 8);  // sectors a track
  put16(d, 26, 2);  // heads
  d[36] = 0x00;     // drive number
  d[38] = 0x29;     // the extended block: serial, label, file system
  put32(d, 39, volumeSerial);
  std::memcpy(&d[43], "NO NAME    FAT12   ", 19);
  d[62] = 0xFA;  // cli
  d[63] = 0xF4;  // hlt
  d[64] = 0xEB;  // jmp $-1
  d[65] = 0xFD;
  d[510] = 0x55;
  d[511] = 0xAA;
  for (uint32_t copy = 0; copy < b.fatCount; ++copy) {
    const size_t fat = (b.reservedSectors + copy * b.sectorsPerFat) * size_t{b.bytesPerSector};
    d[fat] = b.media;
    d[fat + 1] = 0xFF;
    d[fat + 2] = 0xFF;
  }
  return disk;
}

}  // namespace disk
