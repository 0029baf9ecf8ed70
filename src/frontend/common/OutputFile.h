#pragma once
// A file the person asked for that the run writes as it goes (--log, --printer, --serial). The
// first write that fails is told through `lost` with the file and the reason; what would follow
// is dropped.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace frontend {

class OutputFile {
 public:
  using Lost = std::function<void(const std::string& message)>;

  // what: how the message calls the file ("the log"); mode: fopen's ("w", "ab"). False with
  // `error` set when it cannot be opened.
  bool open(const std::string& what, const std::filesystem::path& path, const char* mode, Lost lost,
            std::string& error);
  void put(std::string_view bytes);
  // What the C library holds back goes to the file now.
  void flush();
  void close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void fail();

  std::string what_;
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, Closer> file_;
  Lost lost_;
};

}  // namespace frontend
