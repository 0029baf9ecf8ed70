#include "device/Arguments.h"
#include "device/Library.h"
#include "pc98/Bios.h"
#include "pc98/DosProcess.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Sjis.h"

namespace device {

namespace {
constexpr int kReleaseReads = 250;
constexpr int kStopCopyGroup = 0x0C;
constexpr int kShiftGroup = 0x0E;
constexpr int kCentreX = 320, kCentreY = 200;
constexpr int kStepUnits = 12;

// The keys whose release GET_KEY waits for, so that holding one does not act twice.
bool needsReleaseWait(uint16_t code, uint8_t& scan) {
  switch (code) {
    case KEY_ESC:
      scan = 0x00;
      return true;
    case KEY_RET:
    case KEY_DEL:
    case KEY_COPY:
    case KEY_HELP:
      scan = static_cast<uint8_t>(code >> 8);
      return true;
    default:
      return false;
  }
}
}  // namespace

void Library::releaseWait() {
  uint8_t scan = 0;
  if (!needsReleaseWait(keys_.lastKeyCode, scan)) return;
  const uint8_t bit = static_cast<uint8_t>(1u << (scan & 7));
  machine_.process().keyFlush();
  for (int upReads = 0; upReads < kReleaseReads;) {
    if (machine_.bios().keyStateGroup(scan >> 3) & bit) {
      machine_.process().keyFlush();
      upReads = 0;
    } else {
      ++upReads;
    }
  }
  machine_.process().keyFlush();
}

void Library::mouseSetUp() {
  auto& mouse = machine_.mouse();
  if (keys_.mousePresent != 1 && mouse.reset() != 0) keys_.mousePresent = 1;
  if (keys_.mousePresent != 1) return;
  mouse.setRatio(12, 12);
  mouse.setRangeX(0, 639);
  mouse.setRangeY(0, 399);
  mouse.setPosition(kCentreX, kCentreY);
}

void Library::mouseRestore() {
  auto& mouse = machine_.mouse();
  mouse.setRangeX(0, 639);
  mouse.setRangeY(0, 399);
  mouse.setRatio(8, 8);
}

int32_t Library::sampleShift() {
  const uint8_t group = machine_.bios().keyStateGroup(kShiftGroup);
  if (group & 0x01) return 1;
  if (group & 0x10) return 2;
  return 0;
}

// One key from the buffer; false when there is none or it is ignored.
bool Library::keyboardEvent(int32_t& kind, int32_t& shift, int32_t& code) {
  pc98::KeyEntry entry;
  if (!machine_.bios().keySense(entry)) return false;
  entry = machine_.bios().keyRead();
  const uint8_t c = entry.character;
  if (c == 0x1B || entry.scan > 0x50 || c < 0x20) machine_.process().keyFlush();
  if (c == 0x1B) {
    kind = 0;
    code = KEY_ESC;
    return true;
  }
  if (entry.scan > 0x50) return false;
  if (c < 0x20) {
    kind = 0;
    code = entry.scan * 256;
    return true;
  }
  code = c;
  if (pc98::isSjisLead(c)) {
    kind = 2;
    shift = 0;
    keys_.pendingTrailByte = 1;
  } else {
    kind = 1;
  }
  return true;
}

bool Library::mouseEvent(int32_t& code) {
  const pc98::MouseStatus status = machine_.mouseStatus();
  if (status.left || status.right) {
    const bool left = status.left;
    for (pc98::MouseStatus now = status; left ? now.left : now.right;) now = machine_.mouseStatus();
    code = left ? KEY_RET : KEY_ESC;
    return true;
  }
  if (status.y >= kCentreY + kStepUnits)
    code = KEY_DOWN;
  else if (status.y <= kCentreY - kStepUnits)
    code = KEY_UP;
  else
    return false;
  return true;
}

void Library::GET_KEY(int32_t& kind, int32_t& shift, int32_t& code) {
  if (keys_.pendingTrailByte == 1) {
    kind = 3;
    code = machine_.bios().keyRead().character;
    shift = 0;
    keys_.pendingTrailByte = 0;
  } else {
    releaseWait();
    mouseSetUp();
    for (;;) {
      shift = sampleShift();
      if (keyboardEvent(kind, shift, code)) break;
      const uint8_t stopCopy = machine_.bios().keyStateGroup(kStopCopyGroup);
      if (stopCopy == 0x01 || stopCopy == 0x02) {
        kind = 0;
        code = stopCopy == 0x01 ? KEY_STOP : KEY_COPY;
        machine_.process().keyFlush();
        break;
      }
      if (keys_.mousePresent == 1 && mouseEvent(code)) {
        kind = 0;
        break;
      }
    }
  }
  keys_.shiftState = low16u(shift);
  keys_.lastKeyCode = low16u(code);
  if (keys_.mousePresent == 1) mouseRestore();
}

void Library::KEY_WAITING(int32_t& flag) {
  pc98::KeyEntry entry;
  flag = machine_.bios().keySense(entry) ? 1 : 0;
}

void Library::FLUSH_KEYS() {
  machine_.process().keyFlush();
}

}  // namespace device
