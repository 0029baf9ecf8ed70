// libFuzzer harness for the script parser: any bytes either parse or give a ScriptError naming a
// line of the input; nothing else may escape, and every step must be well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    for (const host::Step& step : host::parseScript(text)) {
      if (step.line < 1 || step.line > lines) std::abort();
      if (step.kind == host::StepKind::Keys && step.keys.empty()) std::abort();
      if ((step.kind == host::StepKind::Shot || step.kind == host::StepKind::Dump) && step.path.empty())
        std::abort();
    }
  } catch (const host::ScriptError& e) {
    if (e.line() < 1 || e.line() > lines) std::abort();
  }
  return 0;
}
