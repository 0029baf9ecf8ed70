#pragma once
// The I/O ports: each component claims the ports it decodes. A write to a port nobody claims does
// nothing (as the recovery wait at 5Fh), a read answers FFh, as an open bus does.
#include <array>
#include <cstdint>
#include <functional>

namespace pc98 {

class PortBus {
 public:
  using Writer = std::function<void(uint8_t)>;
  using Reader = std::function<uint8_t()>;
  // The stand-in decodes the first 256 ports; a port above them is never claimed.
  static constexpr int kPorts = 256;

  void claimWrite(uint16_t port, Writer writer) { writers_.at(port) = std::move(writer); }
  void claimRead(uint16_t port, Reader reader) { readers_.at(port) = std::move(reader); }

  void out8(uint16_t port, uint8_t value) const {
    if (port < kPorts && writers_[port]) writers_[port](value);
  }
  uint8_t in8(uint16_t port) const { return port < kPorts && readers_[port] ? readers_[port]() : 0xFF; }

 private:
  std::array<Writer, kPorts> writers_{};
  std::array<Reader, kPorts> readers_{};
};

}  // namespace pc98
