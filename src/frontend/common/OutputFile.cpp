#include "frontend/common/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace frontend {

bool OutputFile::open(const std::string& what, const std::filesystem::path& path, const char* mode, Lost lost,
                      std::string& error) {
  what_ = what;
  path_ = path;
  lost_ = std::move(lost);
  file_.reset(std::fopen(path.c_str(), mode));
  if (!file_) error = "cannot write " + what_ + " " + path.string() + ": " + std::strerror(errno);
  return file_ != nullptr;
}

void OutputFile::put(std::string_view bytes) {
  if (file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail();
}

void OutputFile::flush() {
  if (file_ && std::fflush(file_.get()) != 0) fail();
}

void OutputFile::close() {
  if (file_ && std::fclose(file_.release()) != 0) fail();
}

void OutputFile::fail() {
  const std::string reason = std::strerror(errno);
  file_.reset();
  if (lost_) lost_("cannot write " + what_ + " " + path_.string() + ": " + reason);
}

}  // namespace frontend
