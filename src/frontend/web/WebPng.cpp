// A script's screenshots go to the page, which keeps them under their names.
#include <memory>

#include "frontend/web/Bridge.h"
#include "host/Png.h"
#include "host/Screen.h"

namespace host {

bool writeRgbPng(const std::filesystem::path& path, int width, int height, const uint32_t* pixels,
                 std::string& /*error*/) {
  std::vector<uint32_t> rgba(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < rgba.size(); ++i) {
    const uint32_t p = pixels[i];
    rgba[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
  }
  mv_shot(path.string().c_str(), reinterpret_cast<const uint8_t*>(rgba.data()), width, height);
  return true;
}

}  // namespace host
