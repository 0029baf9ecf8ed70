#pragma once
// Where a script's shots and dumps go. The headless runner and the window write them as files; a
// front end without files (the web page) keeps them itself.
#include <string>

#include "pc98/DisplayPicture.h"

namespace frontend {

class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  // Each is false, with `error` saying why, when the capture cannot be kept.
  virtual bool shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& error) = 0;
  virtual bool dump(const std::string& path, const std::string& json, std::string& error) = 0;
};

// A PNG file and a JSON file, each written whole (or left as it was).
class CaptureFiles : public CaptureSink {
 public:
  bool shot(const std::string& path, const pc98::ScreenPixels& pixels, std::string& error) override;
  bool dump(const std::string& path, const std::string& json, std::string& error) override;
};

}  // namespace frontend
