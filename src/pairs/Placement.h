#pragma once
// Files are written under a temporary name beside their target and then put in place in one step,
// so a failure leaves no half file and an existing file is never replaced unless asked for.

#include <filesystem>
#include <vector>

namespace pairs {

class TemporaryFile {
 public:
  // A new, empty file in dir with the permissions of a file the user creates; throws PairError.
  explicit TemporaryFile(const std::filesystem::path& dir);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::vector<unsigned char>& bytes);
  // Gives the file the target's name. Without replace, an existing target (even one made a moment
  // ago) is refused and left alone; with it, the target is replaced in one step.
  void place(const std::filesystem::path& target, bool replace);
  // Swaps the file with an existing target in one step: the target gets the new contents, this
  // file's name the old ones (gone with this object unless swapped back). False when there is no
  // target or the file system cannot swap; refuses a target that is not a file.
  bool exchange(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  bool placed_ = false;
};

void writeFile(const std::filesystem::path& target, const std::vector<unsigned char>& bytes, bool replace);

}  // namespace pairs
