// libFuzzer harness for the script parser: any bytes either parse or give a ScriptError naming a
// line of the input; nothing else may escape, and every step must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/common/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    for (const frontend::Step& step : frontend::parseScript(text)) {
      if (step.line < 1 || step.line > lines) std::abort();
      if (step.kind == frontend::StepKind::Keys && step.keys.empty()) std::abort();
      if ((step.kind == frontend::StepKind::Shot || step.kind == frontend::StepKind::Dump) &&
          step.path.empty())
        std::abort();
    }
  } catch (const frontend::ScriptError& e) {
    if (e.line() < 1 || e.line() > lines) std::abort();
  }
  return 0;
}
