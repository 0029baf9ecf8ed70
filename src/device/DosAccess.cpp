#include "device/DosAccess.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "device/Arguments.h"
#include "device/PortAccess.h"
#include "pc98/Dos.h"
#include "pc98/DosProcess.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"

namespace device {

namespace {

using pc98::AddressMap;
using pc98::Memory;

// 16-bit results go into the low half; the caller's high half stays.
void setLow(int32_t& variable, uint16_t value) {
  variable = static_cast<int32_t>((static_cast<uint32_t>(variable) & 0xFFFF0000u) | value);
}

// Element `step` bytes into a far block, the offset stepping in 16 bits.
uint32_t at(int32_t segment, int32_t offset, uint32_t step) {
  return AddressMap::linear(low16u(segment), static_cast<uint16_t>(low16u(offset) + step));
}

size_t counted(int32_t count, size_t variableSize) {
  return std::min<size_t>(low16u(count), variableSize);
}

std::string_view nameOf(shared::Text name) {
  const auto end = std::find(name.begin(), name.end(), uint8_t{0});
  return {reinterpret_cast<const char*>(name.data()), static_cast<size_t>(end - name.begin())};
}

// Runs `transfer` over the pieces of a far block that are contiguous in memory: a block breaks
// where its offset wraps and where the address space ends. `transfer` returns false to stop.
template <class Transfer>
void forEachPiece(Memory& memory, int32_t segment, int32_t offset, int32_t count, Transfer transfer) {
  const uint32_t total = low16u(count);
  uint32_t done = 0;
  while (done < total) {
    const uint32_t address = at(segment, offset, done) & (AddressMap::kSize - 1);
    const uint32_t untilWrap = 0x10000u - static_cast<uint16_t>(low16u(offset) + done);
    const uint32_t piece = std::min({total - done, untilWrap, AddressMap::kSize - address});
    if (!transfer(memory.data(address), piece)) return;
    done += piece;
  }
}

}  // namespace

static_assert(std::tuple_size_v<decltype(FoundEntry::name)> ==
              pc98::findArea::kBytes - pc98::findArea::kName);

std::string_view FoundEntry::text() const {
  return nameOf(name);
}

void DosAccess::DOS_OPEN(int32_t& handle, shared::Text name, int32_t access, int32_t& status) {
  uint16_t opened = 0;
  const uint16_t error = machine_.dos().open(nameOf(name), static_cast<uint8_t>(access), opened);
  if (!error) setLow(handle, opened);
  setLow(status, error);
}

void DosAccess::DOS_CREATE(int32_t& handle, shared::Text name, int32_t& status) {
  uint16_t created = 0;
  const uint16_t error = machine_.dos().create(nameOf(name), created);
  if (!error) setLow(handle, created);
  setLow(status, error);
}

void DosAccess::DOS_CLOSE(int32_t handle, int32_t& status) {
  setLow(status, machine_.dos().close(low16u(handle)));
}

void DosAccess::DOS_READ_FAR(int32_t handle, int32_t segment, int32_t offset, int32_t count,
                             int32_t& bytesRead, int32_t& status) {
  uint32_t total = 0;
  uint16_t error = 0;
  forEachPiece(machine_.memory(), segment, offset, count, [&](uint8_t* bytes, uint32_t size) {
    uint16_t done = 0;
    error = machine_.dos().read(low16u(handle), {bytes, size}, done);
    total += done;
    return !error && done == size;
  });
  setLow(bytesRead, error ? 0 : static_cast<uint16_t>(total));
  setLow(status, error);
}

void DosAccess::DOS_READ(int32_t handle, std::span<uint8_t> buffer, int32_t count, int32_t& bytesRead,
                         int32_t& status) {
  uint16_t done = 0;
  const uint16_t error =
      machine_.dos().read(low16u(handle), buffer.first(counted(count, buffer.size())), done);
  setLow(bytesRead, error ? 0 : done);
  setLow(status, error);
}

void DosAccess::DOS_WRITE(int32_t handle, std::span<const uint8_t> buffer, int32_t count,
                          int32_t& bytesWritten, int32_t& status) {
  uint16_t done = 0;
  const uint16_t error =
      machine_.dos().write(low16u(handle), buffer.first(counted(count, buffer.size())), done);
  setLow(bytesWritten, error ? 0 : done);
  setLow(status, error);
}

void DosAccess::DOS_WRITE_FAR(int32_t handle, int32_t segment, int32_t offset, int32_t count,
                              int32_t& bytesWritten, int32_t& status) {
  uint32_t total = 0;
  uint16_t error = 0;
  if (low16u(count) == 0) {
    // Writing nothing still reaches MS-DOS: it cuts the file at the pointer.
    uint16_t done = 0;
    error = machine_.dos().write(low16u(handle), {}, done);
  }
  forEachPiece(machine_.memory(), segment, offset, count, [&](uint8_t* bytes, uint32_t size) {
    uint16_t done = 0;
    error = machine_.dos().write(low16u(handle), {bytes, size}, done);
    total += done;
    return !error && done == size;
  });
  setLow(bytesWritten, error ? 0 : static_cast<uint16_t>(total));
  setLow(status, error);
}

void DosAccess::DOS_SEEK(int32_t handle, int32_t& position, int32_t method, int32_t& status) {
  uint32_t moved = 0;
  const uint16_t error = machine_.dos().seek(low16u(handle), static_cast<uint8_t>(method), position, moved);
  if (!error) position = static_cast<int32_t>(moved);
  setLow(status, error);
}

void DosAccess::DOS_GET_DATE(int32_t& year, int32_t& month, int32_t& day) {
  const pc98::DosDate date = machine_.dos().date();
  setLow(year, date.year);
  setLow(month, date.month);
  setLow(day, date.day);
}

void DosAccess::DOS_GET_TIME(int32_t& hour, int32_t& minute, int32_t& second) {
  const pc98::DosTime time = machine_.dos().time();
  setLow(hour, time.hour);
  setLow(minute, time.minute);
  setLow(second, time.second);
}

uint16_t DosAccess::queryRemote(int32_t drive) {
  bool remote = false;
  return machine_.dos().queryRemote(static_cast<uint8_t>(drive), remote);
}

int32_t DosAccess::currentDrive() {
  return machine_.dos().currentDrive();
}

uint16_t DosAccess::currentDirectory(int32_t drive, std::string& path) {
  return machine_.dos().currentDirectory(static_cast<uint8_t>(drive), path);
}

uint16_t DosAccess::findFirst(std::string_view pattern, int32_t attributes) {
  return machine_.dos().findFirst(machine_.memory(), pattern, static_cast<uint8_t>(attributes));
}

uint16_t DosAccess::findNext() {
  return machine_.dos().findNext(machine_.memory());
}

std::string DosAccess::programPath() const { return machine_.process().programPath(); }

FoundEntry DosAccess::foundEntry() {
  namespace area = pc98::findArea;
  const Memory& memory = machine_.memory();
  const uint32_t dta = machine_.dos().dta();
  FoundEntry found;
  for (uint32_t i = 0; i < found.name.size(); ++i) found.name[i] = memory.read8(dta + area::kName + i);
  found.attributes = memory.read8(dta + area::kAttributes);
  found.date = memory.read16(dta + area::kDate);
  return found;
}

void DosAccess::OUT_BYTE(int32_t port, int32_t value) {
  machine_.out8(low16u(port), static_cast<uint8_t>(value));
}

void DosAccess::GET_BYTE(int32_t segment, int32_t offset, int32_t& value) {
  setLow(value, machine_.memory().read8(at(segment, offset, 0)));
}

int16_t DosAccess::BYTE_AT(int32_t segment, int32_t offset) {
  return static_cast<int16_t>(machine_.memory().read8(at(segment, offset, 0)));
}

int16_t DosAccess::WORD_AT(int32_t segment, int32_t offset) {
  return static_cast<int16_t>(machine_.memory().read16(at(segment, offset, 0)));
}

void DosAccess::VAR_ADDRESS(const void* variable, int32_t& segment, int32_t& offset) {
  const uint32_t address = linearAddressOf(machine_.memory(), variable);
  setLow(segment, static_cast<uint16_t>(address >> 4));
  setLow(offset, static_cast<uint16_t>(address & 15));
}

void DosAccess::MOVE_BYTES_FAR(int32_t sourceSegment, int32_t sourceOffset, int32_t targetSegment,
                               int32_t targetOffset, int32_t count) {
  Memory& memory = machine_.memory();
  for (uint32_t i = 0; i < low16u(count); ++i) {
    memory.write8(at(targetSegment, targetOffset, i), memory.read8(at(sourceSegment, sourceOffset, i)));
  }
}

void DosAccess::MOVE_WORDS_FAR(int32_t sourceSegment, int32_t sourceOffset, int32_t targetSegment,
                               int32_t targetOffset, int32_t count) {
  Memory& memory = machine_.memory();
  for (uint32_t i = 0; i < low16u(count); ++i) {
    memory.write16(at(targetSegment, targetOffset, 2 * i),
                   memory.read16(at(sourceSegment, sourceOffset, 2 * i)));
  }
}

void DosAccess::POKE_BYTES(std::span<const uint8_t> source, int32_t targetSegment, int32_t targetOffset,
                           int32_t count) {
  const size_t n = counted(count, source.size());
  for (size_t i = 0; i < n; ++i) machine_.memory().write8(at(targetSegment, targetOffset, i), source[i]);
}

void DosAccess::POKE_WORDS(std::span<const int16_t> source, int32_t targetSegment, int32_t targetOffset,
                           int32_t count) {
  const size_t n = counted(count, source.size());
  for (size_t i = 0; i < n; ++i) {
    machine_.memory().write16(at(targetSegment, targetOffset, 2 * i), static_cast<uint16_t>(source[i]));
  }
}

void DosAccess::PEEK_BYTES(int32_t sourceSegment, int32_t sourceOffset, std::span<uint8_t> target,
                           int32_t count) {
  const size_t n = counted(count, target.size());
  for (size_t i = 0; i < n; ++i) target[i] = machine_.memory().read8(at(sourceSegment, sourceOffset, i));
}

void DosAccess::PEEK_WORDS(int32_t segment, int32_t offset, std::span<int16_t> destination, int32_t count) {
  const size_t n = counted(count, destination.size());
  const uint32_t start = at(segment, offset, 0);
  // The image rows are copied this way once per drawn row: take the block whole unless its offset
  // wraps or it runs off the address space.
  if constexpr (std::endian::native == std::endian::little) {
    if (low16u(offset) + 2 * n <= 0x10000u && start + 2 * n <= AddressMap::kSize) {
      std::memcpy(destination.data(), machine_.memory().data(start), 2 * n);
      return;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    destination[i] = static_cast<int16_t>(machine_.memory().read16(at(segment, offset, 2 * i)));
  }
}

void DosAccess::COPY_BYTES(std::span<const uint8_t> source, std::span<uint8_t> target, int32_t count) {
  const size_t n = std::min(counted(count, source.size()), target.size());
  for (size_t i = 0; i < n; ++i) target[i] = source[i];
}

void DosAccess::COPY_WORDS(std::span<const int16_t> source, std::span<int16_t> target, int32_t count) {
  const size_t n = std::min(counted(count, source.size()), target.size());
  for (size_t i = 0; i < n; ++i) target[i] = source[i];
}

void DosAccess::ZERO_BYTES(std::span<uint8_t> variable, int32_t count) {
  FILL_BYTES(variable, 0, count);
}

void DosAccess::ZERO_WORDS(std::span<int16_t> variable, int32_t count) {
  FILL_WORDS(variable, 0, count);
}

void DosAccess::FILL_BYTES(std::span<uint8_t> variable, int32_t value, int32_t count) {
  std::fill_n(variable.begin(), counted(count, variable.size()), static_cast<uint8_t>(value));
}

void DosAccess::FILL_WORDS(std::span<int16_t> variable, int32_t value, int32_t count) {
  std::fill_n(variable.begin(), counted(count, variable.size()), static_cast<int16_t>(value));
}

void DosAccess::INVERT_BYTES(int32_t segment, int32_t offset, int32_t count) {
  Memory& memory = machine_.memory();
  for (uint32_t i = 0; i < low16u(count); ++i) {
    const uint32_t address = at(segment, offset, i);
    memory.write8(address, static_cast<uint8_t>(~memory.read8(address)));
  }
}

void DosAccess::TRANSLATE_BYTES(std::span<const uint8_t, 256> source, std::span<const uint8_t, 256> table,
                                std::span<uint8_t, 256> target) {
  for (size_t i = 0; i < 256; ++i) target[i] = table[source[i]];
}

void DosAccess::MAP_ROW(std::span<const int16_t, 256> samples, std::span<const int16_t> table,
                        std::span<uint8_t, 256> colours) {
  if (table.empty()) return;
  for (size_t i = 0; i < 256; ++i) {
    // The byte offset 2·s is formed in 16 bits: the sample's top bit drops out.
    const size_t index = static_cast<uint16_t>(2u * static_cast<uint16_t>(samples[i])) / 2u;
    colours[i] = static_cast<uint8_t>(table[std::min(index, table.size() - 1)]);
  }
}

}  // namespace device
