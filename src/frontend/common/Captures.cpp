#include "frontend/common/Captures.h"

#include "frontend/common/Png.h"
#include "frontend/common/WholeFile.h"

namespace frontend {

bool CaptureFiles::shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& error) {
  return writeRgbPng(path, pc98::kScreenWidth, pc98::kScreenHeight, pixels.data(), error);
}

bool CaptureFiles::dump(const std::string& path, const std::string& json, std::string& error) {
  return replaceWholeFile(path, json, error);
}

}  // namespace frontend
