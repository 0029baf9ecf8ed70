#include "frontend/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "frontend/common/Blink.h"
#include "frontend/common/Dump.h"
#include "frontend/common/Run.h"
#include "frontend/common/TextRows.h"
#include "frontend/web/Bridge.h"
#include "pc98/Bios.h"
#include "pc98/CharacterGenerator.h"
#include "pc98/Clock.h"
#include "pc98/Host.h"
#include "pc98/Machine.h"
#include "pc98/Mouse.h"
#include "pc98/Screen.h"

namespace web {

namespace {

// While the program is busy with input it has been given, the screen follows at about 60 Hz.
constexpr uint64_t kFrameMs = 16;
// A script runs flat out on the virtual clock; the page gets the main thread back this often.
constexpr double kScriptSliceMs = 30;

// 0x00RRGGBB pixels as the canvas takes them: R, G, B, A bytes.
void toRgba(const pc98::ScreenPixels& rgb, pc98::ScreenPixels& rgba) {
  for (size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t p = rgb[i];
    rgba[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
  }
}

const uint8_t* bytesOf(const pc98::ScreenPixels& pixels) {
  return reinterpret_cast<const uint8_t*>(pixels.data());
}

}  // namespace

WebHost::WebHost(const pc98::CharacterGenerator& font, std::optional<frontend::Script> script)
    : printer_(font,
               [](const pc98::PrintedPage& page) {
                 mv_page(page.ink.data(), pc98::PrintedPage::kWidthDots, pc98::PrintedPage::kHeightDots);
               }),
      frame_(std::make_unique<pc98::ScreenPixels>()),
      rgba_(std::make_unique<pc98::ScreenPixels>()),
      yieldedAtMs_(emscripten_get_now()) {
  if (script) player_.emplace(std::move(*script), *this);
}

void WebHost::idle(pc98::Machine& machine) {
  if (player_) return scripted(machine);
  const bool fresh = eagerIdles_.takeFresh();
  const bool typed = input_.feed(machine);
  takeEvents();
  if (deliver(machine) || typed) {
    eagerIdles_.delivered();
    return;
  }
  if (eagerIdles_.stayAwake(fresh, input_.unseen(machine))) {
    showIfDue(machine);
    return;
  }
  wait(machine, std::nullopt, true);
}

void WebHost::scripted(pc98::Machine& machine) {
  takeEvents();
  inbox_.clear();  // a script's run takes no other input
  answerRequests(machine);
  if (player_->onIdle(machine) == frontend::ScriptPlayer::Result::Exhausted)
    throw pc98::Halt{frontend::kExitScriptExhausted};
  if (emscripten_get_now() - yieldedAtMs_ < kScriptSliceMs) return;
  present(machine, machine.clock().nowMs());
  mv_wait(0);
  yieldedAtMs_ = emscripten_get_now();
}

void WebHost::sleepUntil(pc98::Machine& machine, uint64_t deadlineMs) {
  if (machine.clock().isVirtual()) return;
  // The timer gives the tone its length before it is due.
  if (machine.bios().buzzerSounding() && !tonePlanned_ && machine.bios().buzzerTimedMs() > 0) {
    mv_tone(static_cast<int>(machine.bios().buzzerTimedMs()));
    tonePlanned_ = true;
  }
  wait(machine, deadlineMs, false);
}

void WebHost::buzzer(pc98::Machine& machine, bool on) {
  const uint64_t now = machine.clock().nowMs();
  if (on) {
    toneFromMs_ = now;
    tonePlanned_ = false;
  } else if (!tonePlanned_ && !machine.clock().isVirtual()) {
    // Switched off without a timer: the tone has the length it had.
    mv_tone(static_cast<int>(now - toneFromMs_));
  }
  if (!on) tonePlanned_ = true;
}

void WebHost::consoleText(std::string_view utf8) {
  mv_console(std::string(utf8).c_str());
}

bool WebHost::shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& /*error*/) {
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
  present(machine, machine.clock().nowMs());
}

void WebHost::wait(pc98::Machine& machine, std::optional<uint64_t> untilMs, bool stopOnInput) {
  bool composedVisible = !frontend::blinkVisible(machine.clock().nowMs());
  bool first = true;
  for (;;) {
    const uint64_t now = machine.clock().nowMs();
    if (untilMs && now >= *untilMs) return;
    // The program is not running, so only the blink phase can change the screen.
    if (first || frontend::blinkVisible(now) != composedVisible) {
      present(machine, now);
      composedVisible = frontend::blinkVisible(now);
      first = false;
    }
    int timeoutMs = frontend::screenBlinks(machine) ? static_cast<int>(frontend::msToNextPhase(now)) : -1;
    if (untilMs) {
      const int leftMs = static_cast<int>(*untilMs - now);
      timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
    }
    answerRequests(machine);
    mv_wait(timeoutMs);
    // What came in goes to the program at its next idle rather than into the middle of the pass
    // it is in, which has looked at SHIFT and CTRL already.
    takeEvents();
    if (stopOnInput && !inbox_.empty()) return;
  }
}

void WebHost::takeEvents() {
  PageEvent event;
  while (nextPageEvent(event))
    if (!request(event)) inbox_.push_back(std::move(event));
}

bool WebHost::deliver(pc98::Machine& machine) {
  bool delivered = false;
  for (const PageEvent& event : inbox_) delivered |= handle(event, machine);
  inbox_.clear();
  return delivered;
}

bool WebHost::handle(const PageEvent& event, pc98::Machine& machine) {
  switch (event.kind) {
    case PageEventKind::KeyDown: {
      const auto code =
          event.text == "SHIFT" || event.text == "CTRL"
              ? std::optional<frontend::KeyCode>(frontend::KeyCode{*frontend::modifierScan(event.text), 0})
              : frontend::namedKey(event.text);
      if (!code) return false;
      input_.keyDown(event.a, *code, event.b != 0, machine);
      return true;
    }
    case PageEventKind::ControlKey: {
      const auto code = frontend::controlKeyOf(static_cast<uint8_t>(event.c));
      if (!code) return false;
      input_.keyDown(event.a, *code, event.b != 0, machine);
      return true;
    }
    case PageEventKind::KeyUp:
      return input_.keyUp(event.a, machine);
    case PageEventKind::Text:
      return input_.text(event.text, machine);
    case PageEventKind::MouseMove:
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
    pc98::composeScreen(machine, true, *frame_);
    toRgba(*frame_, *rgba_);
    mv_shot("", bytesOf(*rgba_), pc98::kScreenWidth, pc98::kScreenHeight);
  }
  requests_.clear();
}

void WebHost::present(const pc98::Machine& machine, uint64_t nowMs) {
  const bool visible = frontend::blinkVisible(nowMs);
  pc98::composeScreen(machine, visible, *frame_, visible);
  toRgba(*frame_, *rgba_);
  mv_present(bytesOf(*rgba_), pc98::kScreenWidth, pc98::kScreenHeight);
  shownAtMs_ = nowMs;
  std::string text = frontend::textRowsUtf8(machine);
  if (text != shownText_) {
    shownText_ = std::move(text);
    mv_screen_text(shownText_.c_str());
  }
}

void WebHost::showIfDue(pc98::Machine& machine) {
  const uint64_t now = machine.clock().nowMs();
  if (now - shownAtMs_ >= kFrameMs) present(machine, now);
}

}  // namespace web
