// libFuzzer harness for the script parser: any bytes either parse or give a ScriptError naming a
// line of the input in a message free of control bytes; nothing else may escape, every step must
// be well formed, and no file name may hold a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
          (step.path.empty() || step.path.find('\0') != std::string::npos))
        std::abort();
    }
  } catch (const frontend::ScriptError& e) {
    if (e.line() < 1 || e.line() > lines) std::abort();
    for (const char c : std::string_view(e.what()))
      if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) std::abort();
  }
  return 0;
}
