/*
 * Joins the machine to the page in one of two modes. Without a script, idle, sleep and buzzer
 * calls go to RealTimeHost, which comes back through HostPlatform for waiting, input, frames and
 * tones; with one, a ScriptPlayer drives the machine from idle. In both, takeEvents sorts the
 * page's events into requests and input, and these are dealt with at later points of the run.
 * Frames and shots share the one buffer rgba_, so its pixels hold only until the next picture.
 */
#include "frontend/web/WebHost.h"

#include <emscripten.h>

#include <utility>

#include "frontend/common/Dump.h"
#include "frontend/common/KeyPlaces.h"
#include "frontend/common/Run.h"
#include "frontend/web/Bridge.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Screen.h"
#include "pc98/TextCell.h"

namespace web {

namespace {

// A script runs flat out on the virtual clock; the page gets the main thread back this often.
constexpr double kScriptSliceMs = 30;

// 0x00RRGGBB pixels as the canvas takes them: R, G, B, A bytes. rgb and rgba may be one.
void toRgba(const pc98::ScreenPixels& rgb, pc98::ScreenPixels& rgba) {
  for (size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t p = rgb[i];
    // On a little-endian machine the lowest byte comes first in memory: 0x00112233 becomes
    // 0xFF332211, stored as 11 22 33 FF. The pixel is read into p before the write, which is what
    // lets both arguments be the same buffer.
    rgba[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
  }
}

const uint8_t* bytesOf(const pc98::ScreenPixels& pixels) {
  return reinterpret_cast<const uint8_t*>(pixels.data());
}

}  // namespace

// input_ refers into realTime_, so realTime_ must stay declared before it. The player is made in
// the body, when the members it may reach through *this are all built.
WebHost::WebHost(const pc98::CharacterGenerator& font, std::optional<frontend::Script> script)
    : realTime_(*this),
      input_(realTime_.input()),
      printer_(font,
               [](const pc98::PrintedPage& page) {
                 mv_page(page.ink.data(), pc98::PrintedPage::kWidthDots, pc98::PrintedPage::kHeightDots);
               }),
      rgba_(std::make_unique<pc98::ScreenPixels>()),
      yieldedAtMs_(emscripten_get_now()) {
  if (script) player_.emplace(std::move(*script), *this);
}

void WebHost::idle(pc98::Machine& machine) {
  if (player_) return scripted(machine);
  realTime_.idle(machine);
}

void WebHost::scripted(pc98::Machine& machine) {
  // The page's queue is read even under a script, because a Stop in it must end the run and a
  // Screen or Dump must be noted.
  takeEvents();
  inbox_.clear();  // a script's run takes no other input
  answerRequests(machine);
  if (player_->onIdle(machine) == frontend::ScriptPlayer::Result::Exhausted)
    throw pc98::Halt{frontend::kExitScriptExhausted};
  // With the last yield at 1000 ms, an idle at 1020 returns at once and one at 1030 shows a frame
  // and yields. The time is taken again after mv_wait, so what the browser used is not charged to
  // the next slice.
  if (emscripten_get_now() - yieldedAtMs_ < kScriptSliceMs) return;
  realTime_.show(machine);
  mv_wait(0);
  yieldedAtMs_ = emscripten_get_now();
}

// A script's beeps take no time on the virtual clock and make no sound.
void WebHost::sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) {
  if (!player_) realTime_.sleepUntil(machine, deadlineMs);
}

void WebHost::buzzer(pc98::Machine& machine, bool on) {
  if (!player_) realTime_.buzzer(machine, on);
}

void WebHost::tone(uint64_t lengthMs) {
  mv_tone(static_cast<int>(lengthMs));
}

void WebHost::consoleText(std::string_view utf8) {
  mv_console(std::string(utf8).c_str());
}

bool WebHost::shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& /*error*/) {
  // The script's pixels are const, so they are converted into rgba_. The page reports no failure
  // back, hence the constant true and the untouched error.
  toRgba(pixels, *rgba_);
  mv_shot(path.c_str(), bytesOf(*rgba_), pc98::kScreenWidth, pc98::kScreenHeight);
  return true;
}

bool WebHost::dump(const std::string& path, const std::string& json, std::string& /*error*/) {
  mv_dump(path.c_str(), json.c_str());
  return true;
}

void WebHost::finish(pc98::Machine& machine) {
  printer_.finish();
  realTime_.show(machine);
}

void WebHost::waitForInput(pc98::Machine& machine, int timeoutMs) {
  // Requests are answered before the sleep, when earlier input has had its turn. One that arrives
  // during the sleep is only noted by takeEvents and answered at the next call.
  answerRequests(machine);
  mv_wait(timeoutMs);
  takeEvents();
}

void WebHost::takeEvents() {
  PageEvent event;
  while (nextPageEvent(event))
    if (!request(event)) inbox_.push_back(std::move(event));
}

bool WebHost::deliverInput(pc98::Machine& machine) {
  takeEvents();
  bool delivered = false;
  // The |= does not short-circuit, so events after the first delivered one are handled too.
  for (const PageEvent& event : inbox_) delivered |= handle(event, machine);
  inbox_.clear();
  return delivered;
}

bool WebHost::handle(const PageEvent& event, pc98::Machine& machine) {
  switch (event.kind) {
    case PageEventKind::KeyDown: {
      // A place the program has no key for is ignored. The host key id in a goes along with the
      // code, as the later KeyUp brings only that id.
      const auto code = frontend::keyAtPlace(event.text, event.c != 0);
      if (!code) return false;
      input_.keyDown(event.a, *code, event.b != 0, machine);
      return true;
    }
    case PageEventKind::KeyUp:
      return input_.keyUp(event.a, machine);
    case PageEventKind::Text:
      return input_.text(event.text, machine);
    case PageEventKind::MouseMove:
      // Without an installed mouse, or with no movement, nothing reaches the program, so this does
      // not count as delivered input.
      if (!machine.mouse().installed() || (event.a == 0 && event.b == 0)) return false;
      machine.mouse().move(event.a, event.b);
      return true;
    case PageEventKind::MouseButton:
      if (!machine.mouse().installed()) return false;
      input_.mouseButton(event.a != 0, event.b != 0, machine);
      return true;
    case PageEventKind::LetGo:
      input_.letGo(machine);
      return false;
    default:
      return false;
  }
}

// The page's own requests. Stop is answered at once; the screen and the dump wait for the next
// point where the program has taken all the input it was given, as a script's shot does.
bool WebHost::request(const PageEvent& event) {
  switch (event.kind) {
    case PageEventKind::Stop:
      // The exception leaves through takeEvents and its caller; events still in the page's queue
      // are not taken.
      throw pc98::Halt{0};
    case PageEventKind::Screen:
    case PageEventKind::Dump:
      requests_.push_back(event.kind);
      return true;
    default:
      return false;
  }
}

void WebHost::answerRequests(const pc98::Machine& machine) {
  for (const PageEventKind kind : requests_) {
    if (kind == PageEventKind::Dump) {
      mv_dump("", frontend::dumpJson(machine).c_str());
      continue;
    }
    pc98::composeScreen(machine, true, *rgba_);
    toRgba(*rgba_, *rgba_);
    mv_shot("", bytesOf(*rgba_), pc98::kScreenWidth, pc98::kScreenHeight);
  }
  requests_.clear();
}

void WebHost::present(const pc98::Machine& machine, const pc98::ScreenPixels& frame) {
  toRgba(frame, *rgba_);
  mv_present(bytesOf(*rgba_), pc98::kScreenWidth, pc98::kScreenHeight);
  std::string text = pc98::textRowsUtf8(machine);
  // The frame is sent each time, but the text only when it differs from what the page last got.
  if (text != shownText_) {
    shownText_ = std::move(text);
    mv_screen_text(shownText_.c_str());
  }
}

}  // namespace web
