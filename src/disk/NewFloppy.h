#pragma once
// An empty 2HD floppy formatted as MS-DOS for the PC-98 formats one: 77 cylinders, 2 heads,
// 8 sectors of 1,024 bytes, one reserved sector, two FATs of two sectors, 192 root entries,
// media byte FEh.
#include <cstdint>
#include <vector>

namespace disk {

std::vector<uint8_t> newFloppy2hd(uint32_t volumeSerial);

}  // namespace disk
