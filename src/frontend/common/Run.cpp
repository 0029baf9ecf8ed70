#include "frontend/common/Run.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "frontend/common/Player.h"
#include "pc98/Machine.h"

namespace frontend {

bool loadScript(const std::optional<std::string>& source, Script& script, std::string& error) {
  if (!source) return true;
  std::string text;
  const bool fromStdin = *source == "-";
  if (fromStdin) {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(*source, ec)) in.open(*source, std::ios::binary);
    std::stringstream buffer;
    if (in.is_open()) buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      error = "cannot read the script " + *source;
      return false;
    }
    text = buffer.str();
  }
  try {
    script = parseScript(text);
  } catch (const ScriptError& e) {
    error = (fromStdin ? std::string("standard input") : *source) + ": " + e.what();
    return false;
  }
  return true;
}

int runProgram(pc98::Machine& machine, const Program& program) {
  try {
    program(machine);
    machine.markEnded();
    return 0;
  } catch (const pc98::Halt& halt) {
    return halt.status;
  } catch (const HostError& e) {
    std::cerr << "mriview: " << e.what() << '\n';
    return kExitHostError;
  }
}

}  // namespace frontend
