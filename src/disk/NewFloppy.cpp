/*
 * Builds an empty FAT volume in memory from a parameter block; the buffer starts as zeros, which
 * already read as free clusters and an empty root, so the code fills in just the boot sector and
 * the first bytes of each FAT copy.
 */
#include "disk/NewFloppy.h"

#include <cstring>

#include "disk/Bytes.h"

namespace disk {

std::vector<uint8_t> newVolume(const Bpb& b, uint32_t sectorsPerTrack, uint32_t heads, uint32_t volumeSerial) {
  std::vector<uint8_t> volume(b.volumeBytes(), 0);
  const std::span<uint8_t> d(volume);
  d[0] = 0xEB;
  d[1] = 0x3C;
  d[2] = 0x90;
  std::memcpy(&d[3], "MRIVIEW ", 8);
  put16(d, 11, b.bytesPerSector);
  d[13] = static_cast<uint8_t>(b.sectorsPerCluster);
  put16(d, 14, b.reservedSectors);
  d[16] = static_cast<uint8_t>(b.fatCount);
  put16(d, 17, b.rootEntries);
  // The 16-bit field holds at most 65,535 sectors; from 65,536 on it stays 0 and the 32-bit field
  // at 32 carries the count.
  if (b.totalSectors < 0x10000)
    put16(d, 19, b.totalSectors);
  else
    put32(d, 32, b.totalSectors);
  d[21] = b.media;
  put16(d, 22, b.sectorsPerFat);
  put16(d, 24, sectorsPerTrack);
  put16(d, 26, heads);
  d[38] = 0x29;  // the extended block: serial, label, file system
  put32(d, 39, volumeSerial);
  std::memcpy(&d[43], b.fat12() ? "NO NAME    FAT12   " : "NO NAME    FAT16   ", 19);
  d[62] = 0xFA;  // cli
  d[63] = 0xF4;  // hlt
  d[64] = 0xEB;  // jmp to the hlt
  d[65] = 0xFD;
  d[510] = 0x55;
  d[511] = 0xAA;
  for (uint32_t copy = 0; copy < b.fatCount; ++copy) {
    const size_t fat = (b.reservedSectors + copy * b.sectorsPerFat) * size_t{b.bytesPerSector};
    d[fat] = b.media;
    d[fat + 1] = 0xFF;
    d[fat + 2] = 0xFF;
    // FAT entries 0 and 1 are reserved: three bytes at 12 bits each, four at 16.
    if (!b.fat12()) d[fat + 3] = 0xFF;
  }
  return volume;
}

std::vector<uint8_t> newFloppy2hd(uint32_t volumeSerial) { return newVolume(floppy2hdBpb(), 8, 2, volumeSerial); }

}  // namespace disk
