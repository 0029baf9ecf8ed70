#pragma once
// DOS file access and block memory routines of the device library.
//
// Numbers are 32-bit signed integers of which the low 16 bits are read (low 8 for byte values);
// counts are unsigned 16-bit. Results are 16-bit values written into the low half of their
// variable only (DOS_SEEK's position is the one 32-bit result), so callers clear status first.
//
// Far addresses are segment and offset in the machine's address space. A block steps its offset
// in 16 bits, as the processor's string instructions do, so it wraps within its segment.
//
// Variables (the by-address arguments) are spans over the caller's storage; a count larger than a
// variable is cut to the variable. A variable handed to the far routines through VAR_ADDRESS must
// lie in the machine's memory (pc98::Memory::data).
//
// Left out, as nothing calls them and the stand-in has no such devices: PLANE_BYTE, AUX_READ,
// AUX_WRITE.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/Text.h"

namespace pc98 {
class Machine;
}

namespace device {

// An entry as find first/next leave it in the work area at the DTA.
struct FoundEntry {
  std::array<uint8_t, 13> name{};  // NUL-terminated
  uint8_t attributes = 0;
  uint16_t date = 0;  // MS-DOS date: years since 1980 in bits 9–15, month in 5–8, day in 0–4

  // The name before its NUL.
  std::string_view text() const;
};

class DosAccess {
 public:
  explicit DosAccess(pc98::Machine& machine) : machine_(machine) {}

  // The name ends at its first NUL byte, or at the end of the text when it holds none.
  void DOS_OPEN(int32_t& handle, shared::Text name, int32_t access, int32_t& status);
  void DOS_CREATE(int32_t& handle, shared::Text name, int32_t& status);
  void DOS_CLOSE(int32_t handle, int32_t& status);
  void DOS_READ_FAR(int32_t handle, int32_t segment, int32_t offset, int32_t count, int32_t& bytesRead,
                    int32_t& status);
  void DOS_READ(int32_t handle, std::span<uint8_t> buffer, int32_t count, int32_t& bytesRead,
                int32_t& status);
  void DOS_WRITE(int32_t handle, std::span<const uint8_t> buffer, int32_t count, int32_t& bytesWritten,
                 int32_t& status);
  void DOS_WRITE_FAR(int32_t handle, int32_t segment, int32_t offset, int32_t count, int32_t& bytesWritten,
                     int32_t& status);
  void DOS_SEEK(int32_t handle, int32_t& position, int32_t method, int32_t& status);
  void DOS_GET_DATE(int32_t& year, int32_t& month, int32_t& day);
  void DOS_GET_TIME(int32_t& hour, int32_t& minute, int32_t& second);

  // The drive and directory services under the file selector's scan, as thin calls that return 0
  // or the MS-DOS error code. Drives count from 1 (A).
  uint16_t queryRemote(int32_t drive);  // 4409h: 0 for every existing drive
  int32_t currentDrive();               // 19h: 0 = A
  // 47h: the directory without drive and leading "\" ("" at the root).
  uint16_t currentDirectory(int32_t drive, std::string& path);
  // 4Eh and 4Fh into the work area at the DTA, which foundEntry reads back.
  uint16_t findFirst(std::string_view pattern, int32_t attributes);
  uint16_t findNext();
  FoundEntry foundEntry();
  // The path the program was started from, drive and all.
  std::string programPath() const;

  // No recovery wait after it (PortAccess::PORT_OUT has one).
  void OUT_BYTE(int32_t port, int32_t value);
  void GET_BYTE(int32_t segment, int32_t offset, int32_t& value);
  int16_t BYTE_AT(int32_t segment, int32_t offset);
  int16_t WORD_AT(int32_t segment, int32_t offset);
  // The variable must lie in the machine's memory (std::out_of_range otherwise).
  void VAR_ADDRESS(const void* variable, int32_t& segment, int32_t& offset);

  // Copies and fills go upward one element at a time; overlap is not treated specially.
  void MOVE_BYTES_FAR(int32_t sourceSegment, int32_t sourceOffset, int32_t targetSegment,
                      int32_t targetOffset, int32_t count);
  void MOVE_WORDS_FAR(int32_t sourceSegment, int32_t sourceOffset, int32_t targetSegment,
                      int32_t targetOffset, int32_t count);
  void POKE_BYTES(std::span<const uint8_t> source, int32_t targetSegment, int32_t targetOffset,
                  int32_t count);
  void POKE_WORDS(std::span<const int16_t> source, int32_t targetSegment, int32_t targetOffset,
                  int32_t count);
  void PEEK_BYTES(int32_t sourceSegment, int32_t sourceOffset, std::span<uint8_t> target, int32_t count);
  void PEEK_WORDS(int32_t segment, int32_t offset, std::span<int16_t> destination, int32_t count);
  void COPY_BYTES(std::span<const uint8_t> source, std::span<uint8_t> target, int32_t count);
  void COPY_WORDS(std::span<const int16_t> source, std::span<int16_t> target, int32_t count);
  void ZERO_BYTES(std::span<uint8_t> variable, int32_t count);
  void ZERO_WORDS(std::span<int16_t> variable, int32_t count);
  void FILL_BYTES(std::span<uint8_t> variable, int32_t value, int32_t count);
  void FILL_WORDS(std::span<int16_t> variable, int32_t value, int32_t count);
  void INVERT_BYTES(int32_t segment, int32_t offset, int32_t count);
  void TRANSLATE_BYTES(std::span<const uint8_t, 256> source, std::span<const uint8_t, 256> table,
                       std::span<uint8_t, 256> target);

  // colours[i] := low byte of the table entry at byte offset 2·samples[i] taken in 16 bits, so
  // only the low 15 bits of a sample select the entry. An index past the end of the table takes
  // the last entry rather than reading beyond it.
  void MAP_ROW(std::span<const int16_t, 256> samples, std::span<const int16_t> table,
               std::span<uint8_t, 256> colours);

 private:
  pc98::Machine& machine_;
};

}  // namespace device
