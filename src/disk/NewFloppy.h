#pragma once
// Empty FAT volumes as MS-DOS formats them: a boot sector with its parameter block (and a boot
// code that only halts: the disk holds data, not a system), the FATs holding the media byte, an
// empty root. The 2HD floppy is the one MS-DOS for the PC-98 formats: 77 cylinders, 2 heads,
// 8 sectors of 1,024 bytes, one reserved sector, two FATs of two sectors, 192 root entries,
// media byte FEh.
#include <cstdint>
#include <vector>

#include "disk/DiskImage.h"

namespace disk {

std::vector<uint8_t> newVolume(const Bpb& block, uint32_t sectorsPerTrack, uint32_t heads, uint32_t volumeSerial);
std::vector<uint8_t> newFloppy2hd(uint32_t volumeSerial);

}  // namespace disk
