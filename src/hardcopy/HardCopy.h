#pragma once
// The COPY-key hook that every input loop calls.
namespace pc98 {
class Machine;
}
namespace device {
class Library;
}
namespace graphics {
class Interface;
}

namespace hardcopy {

class HardCopy {
 public:
  HardCopy(pc98::Machine& machine, device::Library& device, graphics::Interface& graphics)
      : machine_(machine), device_(device), graphics_(graphics) {}

  // Prints the whole screen; the screen is left as it was.
  void HARD_COPY();

 private:
  [[maybe_unused]] pc98::Machine& machine_;
  [[maybe_unused]] device::Library& device_;
  [[maybe_unused]] graphics::Interface& graphics_;
};

}  // namespace hardcopy
