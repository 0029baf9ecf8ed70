#pragma once
// Files a run writes in one piece (a screenshot, a dump, a printed page) appear whole or not at
// all: the bytes go into a temporary file beside the name, which is then renamed over it or
// linked in under a name nobody has taken yet. A link found at the name is replaced, never
// followed, and a temporary name swapped for something else is found out: the name the file is
// put under must lead to the file written.
#include <filesystem>
#include <string>
#include <string_view>

namespace frontend {

class WholeFile {
 public:
  enum class Placed { Done, Taken, Failed };

  // The temporary file in `folder` ("" for the current directory), holding `bytes`. failed()
  // says when it could not be made or written, `reason` why. Every `reason` below is the
  // system's word for what went wrong ("No space left on device").
  WholeFile(const std::filesystem::path& folder, std::string_view bytes, std::string& reason);
  // A temporary file still there goes again.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool failed() const { return temporary_.empty(); }
  // Puts the file in place under `name` in the folder, replacing whatever had that name.
  bool replace(const std::string& name, std::string& reason);
  // Puts it in place under `name` only while nothing has that name (Taken: try another).
  Placed placeNew(const std::string& name, std::string& reason);

 private:
  void discard();
  bool isOurs(const std::string& name, std::string& reason) const;

  std::filesystem::path folder_;
  int folderFd_ = -1;
  int fd_ = -1;
  std::string temporary_;  // its name in the folder; empty once placed or when it failed
};

// `path` replaced by `bytes` as a whole; false with `error` naming the file and why.
bool replaceWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace frontend
