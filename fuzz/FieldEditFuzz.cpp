// Random fields and random typing through the field editor and the numeric entry. Whatever is
// typed, the editor writes only its own cells and its own width of the caller's text, and when it
// ends it hands back one of its ending keys with the window, colour and cursor as they were.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "MachineRig.h"
#include "pc98/Bios.h"
#include "pc98/Host.h"
#include "pc98/Keyboard.h"
#include "pc98/Machine.h"
#include "pc98/Memory.h"
#include "pc98/Mouse.h"
#include "viewer/Program.h"

namespace {

using fuzzinput::check;
using fuzzinput::Reader;

constexpr uint8_t kCharacterScan = pc98::scan::kXfer;
// A hard copy reads back the whole screen and costs more than all else together: one input in
// sixty-four may ask for one.
constexpr uint32_t kCopyMode = 0xFC;

struct NamedKey {
  uint8_t scan, character;
};
constexpr std::array<NamedKey, 14> kNamedKeys{{{0x00, 0x1B},  // ESC
                                               {0x1C, 0x0D},  // RET
                                               {0x0E, 0x08},  // BS
                                               {0x0F, 0x09},  // TAB
                                               {0x36, 0},
                                               {0x37, 0},
                                               {0x38, 0},
                                               {0x39, 0},
                                               {0x3A, 0},
                                               {0x3B, 0},
                                               {0x3C, 0},
                                               {0x3D, 0},
                                               {0x3E, 0},
                                               {0x3F, 0}}};

// Hands over one input event whenever the program waits with nothing to read, and stops the
// program when the input is used up (or it keeps waiting on keys it does not take).
class FuzzHost : public pc98::Host {
 public:
  void start(Reader* events, bool copyAllowed) {
    events_ = events;
    copies_ = copyAllowed ? 0 : 1;
    stalls_ = 0;
  }
  void stop() { events_ = nullptr; }

  void idle(pc98::Machine& machine) override {
    if (!events_) return;
    if (!machine.keyboard().empty()) {
      if (++stalls_ > 64) throw pc98::Halt{1};
      return;
    }
    stalls_ = 0;
    if (events_->empty()) throw pc98::Halt{0};
    deliver(machine, *events_);
  }

 private:
  void deliver(pc98::Machine& m, Reader& in) {
    auto& keys = m.keyboard();
    const uint32_t op = in.take(1);
    switch (op % 12) {
      case 0: {
        const NamedKey k = kNamedKeys[in.take(1) % kNamedKeys.size()];
        keys.type(k.scan, k.character);
        break;
      }
      case 1:
      case 2:
        keys.type(kCharacterScan, static_cast<uint8_t>(in.take(1)));
        break;
      case 3: {  // a two-byte character, both bytes at once
        keys.type(kCharacterScan, static_cast<uint8_t>(0x81 + in.take(1) % 0x1F));
        keys.type(kCharacterScan, static_cast<uint8_t>(in.take(1)));
        break;
      }
      case 4:  // a phrase from the input method
        for (char c : in.rest(op / 12 % 20)) keys.type(kCharacterScan, static_cast<uint8_t>(c));
        break;
      case 5: {  // any scan code with any character
        const auto scan = static_cast<uint8_t>(in.take(1));
        keys.type(scan, static_cast<uint8_t>(in.take(1)));
        break;
      }
      case 6:
        if (op & 0x80 && copies_ == 0) {
          ++copies_;
          keys.tap(pc98::scan::kCopy);
        } else {
          keys.tap(pc98::scan::kStop);
        }
        break;
      case 7:
        (op & 0x80 ? keys.release(op & 0x40 ? pc98::scan::kCtrl : pc98::scan::kShift)
                   : keys.hold(op & 0x40 ? pc98::scan::kCtrl : pc98::scan::kShift));
        break;
      case 8:
        m.mouse().click((op & 0x80) != 0);
        break;
      case 9:
        m.mouse().move(static_cast<int8_t>(in.take(1)), static_cast<int8_t>(in.take(1)));
        break;
      case 10:
        m.mouse().setButton((op & 0x80) != 0, (op & 0x40) != 0);
        break;
      default:  // nothing new: lets a phrase end
        break;
    }
  }

  Reader* events_ = nullptr;
  int copies_ = 0;
  int stalls_ = 0;
};

struct Rig : testrig::MachineWith<FuzzHost>, viewer::ToolkitLayers {
  Rig() : ToolkitLayers(machine) { plot.ensureInitialised(); }

  // No key down or waiting, no click pending, and no half character or long key-state run
  // carried over from the run before.
  void settle() {
    host.stop();
    auto& keys = machine.keyboard();
    keys.flush();
    for (int scan = 0; scan < 128; ++scan) keys.release(static_cast<uint8_t>(scan));
    machine.mouse().setButton(true, false);
    machine.mouse().setButton(false, false);
    machine.mouseStatus();
    machine.mouseStatus();
    if (device.keyState().pendingTrailByte == 1) {
      keys.type(kCharacterScan, 'x');
      int32_t kind = 0, shift = 0, code = 0;
      device.GET_KEY(kind, shift, code);
    }
    pc98::KeyEntry entry;
    machine.bios().keySense(entry);
  }
};

constexpr int kCells = 80 * 25;

// Codes then attributes of every text cell, each cell's two bytes.
std::vector<uint8_t> textCells(const pc98::Machine& machine) {
  std::vector<uint8_t> cells(4 * kCells);
  std::memcpy(cells.data(), machine.memory().data(pc98::AddressMap::kTextCodes), 2 * kCells);
  std::memcpy(cells.data() + 2 * kCells, machine.memory().data(pc98::AddressMap::kTextAttributes), 2 * kCells);
  return cells;
}

// A screen of letters in several colours, so that any stray write shows.
MRIVIEW_UNTRACED void paintScreen(pc98::Machine& machine, uint8_t seed) {
  for (int i = 0; i < kCells; ++i) {
    machine.memory().write16(pc98::AddressMap::kTextCodes + 2 * i, static_cast<uint16_t>('A' + (i + seed) % 26));
    machine.memory().write16(pc98::AddressMap::kTextAttributes + 2 * i,
                             static_cast<uint16_t>(0x21 + 0x20 * (i % 7)));
  }
}

// Only row `row`, columns col to lastColumn, may differ.
MRIVIEW_UNTRACED void checkOtherCells(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                      int row, int col, int lastColumn) {
  for (int i = 0; i < kCells; ++i) {
    const int r = i / 80 + 1, c = i % 80 + 1;
    if (r == row && c >= col && c <= lastColumn) continue;
    for (int part : {0, 2 * kCells}) {
      const size_t at = static_cast<size_t>(part + 2 * i);
      check(before[at] == after[at] && before[at + 1] == after[at + 1], "a cell outside the field changed");
    }
  }
}

struct Saved {
  int32_t top = 0, bottom = 0, left = 0, right = 0, colour = 0, effects = 0;
  bool operator==(const Saved&) const = default;
};

Saved saved(const device::Library& device) {
  Saved s;
  device.GET_WINDOW(s.top, s.bottom, s.left, s.right);
  device.GET_COLOR(s.colour, s.effects);
  return s;
}

bool endsField(int32_t key, int32_t shift) {
  switch (key) {
    case device::KEY_RET:
    case -device::KEY_RET:
    case 0:
    case device::KEY_ESC:
    case device::KEY_TAB:
    case device::KEY_ROLL_UP:
    case device::KEY_ROLL_DOWN:
    case device::KEY_UP:
    case device::KEY_DOWN:
    case device::KEY_HELP:
      return true;
    case device::KEY_INS:
    case device::KEY_DEL:
    case device::KEY_LEFT:
    case device::KEY_RIGHT:
      return shift == 1;
    default:
      return false;
  }
}

// Runs the call and tells whether it came back (false: the input ran out first).
template <typename Call>
bool runs(Rig& rig, Reader& events, bool copyAllowed, Call call) {
  rig.host.start(&events, copyAllowed);
  try {
    call();
  } catch (const pc98::Halt&) {
    rig.host.stop();
    return false;
  }
  rig.host.stop();
  return true;
}

void fieldEdit(Rig& rig, Reader& in, bool copyAllowed) {
  const int row = static_cast<int>(in.take(1) % 20) + 1;
  const int col = static_cast<int>(in.take(1) % 80) + 1;
  const int width = static_cast<int>(in.take(1) % static_cast<uint32_t>(81 - col));
  const auto kind = static_cast<int32_t>(static_cast<int8_t>(in.take(1)) % 20);
  const size_t extra = in.take(1) % 8;  // the caller's text may be longer than the field
  std::string text(static_cast<size_t>(width) + extra, ' ');
  const std::string_view start = in.rest(in.take(1) % (text.size() + 1));
  text.replace(0, start.size(), start);
  const std::string original = text;

  const std::vector<uint8_t> before = textCells(rig.machine);
  const Saved outside = saved(rig.device);
  int32_t key = 0x7777, shift = -1;
  const bool ended = runs(rig, in, copyAllowed, [&] {
    rig.toolkit.FIELD_EDIT(row, col, {reinterpret_cast<uint8_t*>(text.data()), text.size()}, width, kind, key,
                           shift);
  });
  checkOtherCells(before, textCells(rig.machine), row, col, col + width);
  check(text.compare(static_cast<size_t>(width), extra, original, static_cast<size_t>(width), extra) == 0,
        "written past the field's width");
  if (!ended) return;
  check(endsField(key, shift), "an ending key that is not one");
  check(shift >= 0 && shift <= 2, "a shift state that is none");
  const auto field = std::string_view(text).substr(0, static_cast<size_t>(width));
  check(key != 0 || device::Library::LEN_TRIM(shared::textOf(field)) == 0, "0 for a field that is not empty");
  check(key != -device::KEY_RET || text == original, "an unchanged RET after a change");
  check(saved(rig.device) == outside, "window or colour not given back");
  check(!rig.machine.bios().cursorVisible(), "the cursor left showing");
  const int cursor = rig.device.textState().cursorColumn;
  check(cursor >= col && cursor <= col + width, "the cursor left outside the field");
}

constexpr std::array<std::string_view, 9> kFormats{"(I4)",  "(I8)", "(F8.2)", "(E12.4)", "(A6)",
                                                   "(I25)", "()",   "(F6.)",  "I3"};

void numberEntry(Rig& rig, Reader& in, bool copyAllowed) {
  const int row = static_cast<int>(in.take(1) % 20) + 1;
  const int col = static_cast<int>(in.take(1) % 60) + 1;
  const uint32_t pick = in.take(1);
  const std::string format(pick < 0xF0 ? kFormats[pick % kFormats.size()] : in.rest(pick - 0xF0));
  const auto start = static_cast<int32_t>(in.take(4));

  const std::vector<uint8_t> before = textCells(rig.machine);
  const Saved outside = saved(rig.device);
  int32_t value = start, key = 0x7777;
  const bool ended = runs(rig, in, copyAllowed,
                          [&] { rig.toolkit.NUMBER_ENTRY(row, col, value, shared::textOf(format), key); });
  // The 20-byte field text and the window one cell beyond it.
  checkOtherCells(before, textCells(rig.machine), row, col, col + 20);
  if (!ended) return;
  check(key == device::KEY_RET || key == device::KEY_ESC || key == device::KEY_UP || key == device::KEY_DOWN,
        "an ending key that is not one");
  check(key == device::KEY_RET || value == start, "the value changed without RET");
  check(saved(rig.device) == outside, "window or colour not given back");
  check(!rig.machine.bios().cursorVisible(), "the cursor left showing");
}

}  // namespace

// Input: a mode byte (field editor or numeric entry, colour, screen pattern, hard copy allowed), the field,
// then the events.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  Reader in(data, size);
  const uint32_t mode = in.take(1);
  rig.settle();
  paintScreen(rig.machine, static_cast<uint8_t>(mode));
  rig.device.SET_WINDOW(1, 20, 1, 80);
  rig.device.SET_COLOR(static_cast<int32_t>(mode >> 1 & 7), 0);
  rig.device.CURSOR_VISIBLE(0);
  const bool copyAllowed = (mode & kCopyMode) == kCopyMode;
  if (mode & 1) {
    numberEntry(rig, in, copyAllowed);
  } else {
    fieldEdit(rig, in, copyAllowed);
  }
  return 0;
}
