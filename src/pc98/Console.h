#pragma once
// The MS-DOS console on the text screen: string output (09h), fast character output (29h) and the
// escape sequences for 20/25 lines, the function-key line and the text colours.
#include <cstdint>
#include <string_view>

namespace pc98 {

class Machine;

class Console {
 public:
  explicit Console(Machine& machine) : machine_(machine) {}
  void put(uint8_t byte);
  void putString(std::string_view bytes);  // function 09h: up to the first '$'
  int lines() const { return lines_; }
  bool functionKeyLine() const { return functionKeyLine_; }

 private:
  Machine& machine_;
  int lines_ = 25;
  bool functionKeyLine_ = true;
};

}  // namespace pc98
