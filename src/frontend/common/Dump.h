#pragma once
// The machine state as one JSON object, for tests that look inside a run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc98 {
class Machine;
}

namespace frontend {

std::string dumpJson(const pc98::Machine& machine);
std::string base64(const uint8_t* bytes, size_t count);

}  // namespace frontend
