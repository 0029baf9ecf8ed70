#include "pc98/DosProcess.h"

#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Memory.h"

namespace pc98 {

void DosProcess::keyFlush() {
  keyboard_.flush();
}

// A vector is a far address in the table at 0000:0000, offset first.
void DosProcess::setVector(uint8_t number, uint32_t farAddress) {
  memory_.write16(number * 4u, static_cast<uint16_t>(farAddress));
  memory_.write16(number * 4u + 2, static_cast<uint16_t>(farAddress >> 16));
}

uint32_t DosProcess::vector(uint8_t number) const {
  return memory_.read16(number * 4u) | (static_cast<uint32_t>(memory_.read16(number * 4u + 2)) << 16);
}

void DosProcess::terminate(int status) {
  ended_ = true;
  throw Halt{status};
}

}  // namespace pc98
