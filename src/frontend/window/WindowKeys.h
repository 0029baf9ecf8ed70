#pragma once
// SDL's scancodes under the names of the key places the window and the page bind by
// (frontend/common/KeyPlaces.h).
#include <string_view>

namespace frontend {

// Empty for a key that no binding names.
std::string_view placeOfScancode(int scancode);

}  // namespace frontend
