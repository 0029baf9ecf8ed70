#include "frontend/web/PageEvent.h"

#include <array>
#include <utility>

#include "frontend/web/Bridge.h"

namespace web {

namespace {

constexpr std::array<std::pair<std::string_view, PageEventKind>, 9> kKindNames{{
    {"keyDown", PageEventKind::KeyDown},
    {"keyUp", PageEventKind::KeyUp},
    {"text", PageEventKind::Text},
    {"mouseMove", PageEventKind::MouseMove},
    {"mouseButton", PageEventKind::MouseButton},
    {"letGo", PageEventKind::LetGo},
    {"stop", PageEventKind::Stop},
    {"screen", PageEventKind::Screen},
    {"dump", PageEventKind::Dump},
}};

}  // namespace

PageEventKind pageEventKind(std::string_view name) {
  for (const auto& [kindName, kind] : kKindNames)
    if (kindName == name) return kind;
  return PageEventKind::None;
}

bool nextPageEvent(PageEvent& event) {
  std::array<char, 32> kind{};
  std::array<int32_t, 3> fields{};
  std::array<char, 256> text{};
  if (!mv_next_event(kind.data(), static_cast<int>(kind.size()), fields.data(), text.data(),
                     static_cast<int>(text.size())))
    return false;
  event.kind = pageEventKind(kind.data());
  // A kind the page made up is its mistake, said where the page's author looks.
  if (event.kind == PageEventKind::None)
    mv_console(
        (std::string("mriview: the page sent an event of no known kind: ") + kind.data() + "\n").c_str());
  event.a = fields[0];
  event.b = fields[1];
  event.c = fields[2];
  event.text = text.data();
  return true;
}

}  // namespace web
