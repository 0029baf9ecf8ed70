#pragma once
// One run of a program on the machine, as every front end starts and ends it. Exit statuses: 0
// the program ended by itself, 3 the script ran out while it waited, the program's own status
// when it stopped through MS-DOS (4 for a refused start-up), 1 front-end errors.
#include <functional>
#include <optional>
#include <string>

#include "frontend/common/Script.h"

namespace pc98 {
class Machine;
}

namespace frontend {

// A program: what runs on the machine until it returns or is halted.
using ProgramEntry = std::function<void(pc98::Machine&)>;

constexpr int kExitScriptExhausted = 3;
constexpr int kExitHostError = 1;

// Reads and parses the script named on the command line ("-": standard input; none: empty).
// False with a one-line `error` naming the file and line.
bool loadScript(const std::optional<std::string>& source, Script& script, std::string& error);

// Runs the program until it returns or is halted; the exit status.
int runProgram(pc98::Machine& machine, const ProgramEntry& entry);

}  // namespace frontend
