#pragma once
// Where the viewer's buffers lie in the machine's program area. The loader and the drawing reach
// them by segment and offset (DOS_READ_FAR, PEEK_WORDS), so they are machine memory, not C++
// objects. The device library holds 1000:0000–01FF (cross-hair image and handler entries); the
// graphics interface's tile buffer follows at 1020:0000.
//
//   1020:0000   32 bytes   tile buffer (graphics interface)
//   2000:0000   65040      ImageBuffer, first half (.IM2)
//   3000:0000   65040      ImageBuffer, second half (IM3)
//   4000:0000   65040      staging for the first half while a pair is read
//   5000:0000   65040      staging for the second half
//   6000:0000    8192      ColorLut, 4096 words
//   6200:0000     512      RowWork samples, 256 words
//   6220:0000     256      RowWork colour bytes
#include <cstdint>

namespace viewer {

inline constexpr uint16_t kTileBufferSegment = 0x1020;
inline constexpr uint16_t kFirstHalfSegment = 0x2000;
inline constexpr uint16_t kSecondHalfSegment = 0x3000;
inline constexpr uint16_t kStageFirstSegment = 0x4000;
inline constexpr uint16_t kStageSecondSegment = 0x5000;
inline constexpr uint16_t kColorLutSegment = 0x6000;
inline constexpr uint16_t kRowSamplesSegment = 0x6200;
inline constexpr uint16_t kRowColoursSegment = 0x6220;

}  // namespace viewer
