#include "pc98/Sjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace pc98 {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can, appending to out; returns false at a byte it cannot convert
  // (errno tells why), with `in` left at that byte.
  bool run(std::string_view& in, std::string& out) {
    std::array<char, 256> buffer;
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t srcLeft = in.size();
      char* dst = buffer.data();
      size_t dstLeft = buffer.size();
      const size_t status = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      const int error = errno;
      out.append(buffer.data(), buffer.size() - dstLeft);
      in.remove_prefix(in.size() - srcLeft);
      if (status == static_cast<size_t>(-1) && error != E2BIG) {
        errno = error;
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Drops the character that could not be converted: its first byte and the continuation bytes
// that follow it.
void skipUtf8Character(std::string_view& in) {
  size_t length = 1;
  while (length < 4 && length < in.size() && (static_cast<uint8_t>(in[length]) & 0xC0) == 0x80) {
    ++length;
  }
  in.remove_prefix(length);
}

bool isSjisTrail(uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

}  // namespace

uint16_t sjisToJis(uint16_t sjis) {
  int lead = sjis >> 8;
  int trail = sjis & 0xFF;
  if (lead >= 0xF0) return sjis;
  lead -= lead < 0xA0 ? 0x70 : 0xB0;
  if (trail >= 0x80) trail -= 1;
  lead *= 2;
  if (trail >= 0x9E) {
    trail -= 0x5E;
  } else {
    lead -= 1;
  }
  trail -= 0x1F;
  return static_cast<uint16_t>(((lead & 0xFF) << 8) | (trail & 0xFF));
}

uint16_t jisToSjis(uint16_t jis) {
  const int row = jis >> 8;
  const int cell = jis & 0xFF;
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E) return jis;
  const int lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  int trail;
  if (row & 1) {
    trail = cell + 0x1F + (cell >= 0x60 ? 1 : 0);
  } else {
    trail = cell + 0x7E;
  }
  return static_cast<uint16_t>((lead << 8) | trail);
}

std::string sjisToUtf8(std::string_view sjis) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  Converter converter("UTF-8", "CP932");
  if (!converter.ok()) return out;
  while (!converter.run(sjis, out)) {
    out += kReplacement;
    const bool pair = sjis.size() >= 2 && isSjisLead(static_cast<uint8_t>(sjis[0])) &&
                      isSjisTrail(static_cast<uint8_t>(sjis[1]));
    sjis.remove_prefix(errno == EINVAL || !pair ? 1 : 2);
  }
  return out;
}

std::string utf8ToSjis(std::string_view utf8, bool* lossy) {
  std::string out;
  if (lossy) *lossy = false;
  Converter converter("CP932", "UTF-8");
  if (!converter.ok()) return out;
  while (!converter.run(utf8, out)) {
    out += '?';
    if (lossy) *lossy = true;
    if (errno == EINVAL) break;
    skipUtf8Character(utf8);
  }
  return out;
}

}  // namespace pc98
