#include "frontend/common/Log.h"

namespace frontend {

bool EventLog::open(const std::filesystem::path& path, std::string& error) {
  file_.reset(std::fopen(path.c_str(), "w"));
  if (!file_) error = "cannot write the log " + path.string();
  return file_ != nullptr;
}

void EventLog::line(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_.get());
  std::fputc('\n', file_.get());
  std::fflush(file_.get());
}

}  // namespace frontend
