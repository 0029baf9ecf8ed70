#include "pc98/Console.h"

namespace pc98 {

// Placeholder until the console lands.
void Console::put(uint8_t) { (void)machine_; }

void Console::putString(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '$') break;
    put(static_cast<uint8_t>(c));
  }
}

}  // namespace pc98
