#pragma once
// The text screen as UTF-8, one line per row: what the page reads to explain the Japanese texts
// on the screen.
#include <string>

namespace pc98 {
class Machine;
}

namespace web {

std::string textRowsUtf8(const pc98::Machine& machine);

}  // namespace web
