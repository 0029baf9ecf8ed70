#pragma once
// The text screen as UTF-8, one line per row: what the page and the window's panel read to
// explain the Japanese texts on the screen.
#include <string>

namespace pc98 {
class Machine;
}

namespace frontend {

// reversedOnly: only the cells shown in reverse video (a menu's bar, a highlighted field); the
// others come out as blanks.
std::string textRowsUtf8(const pc98::Machine& machine, bool reversedOnly = false);

}  // namespace frontend
