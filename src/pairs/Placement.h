#pragma once
// Files are written into a file with no name (or a private temporary one where the file system has
// no such files) and then put in place in one step, so a failure or a kill leaves no half file and
// an existing file is never replaced unless asked for. Everything goes through the descriptor made,
// never through a name that someone else could swap for a link, and what lands under the target's
// name is checked to be the file written.

#include <filesystem>
#include <vector>

namespace pairs {

class TemporaryFile {
 public:
  // A new, empty file beside target (named in messages) with the permissions of a file the user
  // creates; throws PairError.
  explicit TemporaryFile(const std::filesystem::path& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // The file, open for writing; it stays this object's.
  int descriptor() const { return fd_; }
  void write(const std::vector<unsigned char>& bytes) { write(bytes.data(), bytes.size()); }
  void write(const unsigned char* bytes, std::size_t count);
  // Gives the file the target's name. Without replace, an existing target (even one made a moment
  // ago) is refused and left alone; with it, the target is replaced in one step.
  void place(const std::filesystem::path& target, bool replace);
  // Swaps the file with an existing target in one step: the target gets the new contents, this
  // file's name the old ones (gone with this object unless swapped back). False when there is no
  // target or the file system cannot swap; refuses a target that is not a file.
  bool exchange(const std::filesystem::path& target);

 private:
  std::filesystem::path dir_, target_;
  std::filesystem::path name_;  // empty while the file has none
  int fd_ = -1;
  int replacedFd_ = -1;  // the file an exchange replaces, held locked
  bool ownsTarget_ = false;  // after an exchange: the target holds this file
  void create();
  void renew();
  void giveName();
  bool isOurs(const std::filesystem::path& target) const;
};

void writeFile(const std::filesystem::path& target, const std::vector<unsigned char>& bytes, bool replace);

}  // namespace pairs
