#pragma once
// Shift-JIS, JIS X 0208 and UTF-8 conversions.
//
// A two-byte code word holds the first byte in its high half: Shift-JIS 82A0h is lead 82h, trail
// A0h; JIS 2422h is row 24h, cell 22h.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc98 {

// Lead bytes of two-byte Shift-JIS characters: 81h–9Fh and E0h–FCh.
constexpr bool isSjisLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The standard arithmetic conversion. A pair whose lead byte is F0h or above (user-defined area)
// is returned unchanged, as the font and the driver expect.
uint16_t sjisToJis(uint16_t sjis);
// The inverse for rows and cells 21h–7Eh. Other codes are returned unchanged.
uint16_t jisToSjis(uint16_t jis);

// Shift-JIS (CP932) bytes to UTF-8. A byte or pair without a Unicode form becomes U+FFFD; a lead
// byte at the very end becomes U+FFFD too.
std::string sjisToUtf8(std::string_view sjis);
// UTF-8 to Shift-JIS (CP932). A character without a Shift-JIS form, or a malformed UTF-8
// sequence, becomes '?'; `lossy` (when given) is set to whether that happened.
std::string utf8ToSjis(std::string_view utf8, bool* lossy = nullptr);

}  // namespace pc98
