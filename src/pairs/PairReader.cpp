/*
 * Reads a pair of data files back into one Picture. readPair finds the IM3 through secondFileOf,
 * fills the drawn rows from both files with readRows, then tries the rows that are never drawn.
 * Missing drawn rows are an error, missing undrawn ones are not. The undrawn rows must come last,
 * because settleUndrawn compares them with picture row 127, which the second file supplies.
 */
#include "pairs/PairReader.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "pairs/DataFiles.h"

namespace pairs {
namespace fs = std::filesystem;
namespace {

constexpr int kFirstFileRows = kSecondFileFirstRow;
constexpr int kSecondFileRows = kPictureRows - kSecondFileFirstRow;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first, since std::equal would run past the end of a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The rows past the drawn ones, where the file holds them: the first file's last row, the second
// file's rows 124-127.
void readUndrawn(const fs::path& im2, const fs::path& im3, Picture& picture) {
  std::vector<std::int16_t> undrawn(kUndrawnSamples);
  auto read = [](const fs::path& file, int row, int rows, std::int16_t* out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(rows) * kPictureColumns * 2);
    in.seekg(static_cast<std::streamoff>(row) * kPictureColumns * 2);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that does not open or ends early gives a short count, and so false.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return false;
    for (std::size_t k = 0; k < bytes.size() / 2; ++k)
      out[k] = static_cast<std::int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
    return true;
  };
  int below = kPictureRows - kSecondFileFirstRow;
  // IM3's rows 124-127 fill the first 1024 samples and IM2's row 127 the last 256, the order
  // layoutPicture writes from. If either falls short, picture.undrawn stays empty.
  if (!read(im3, below, kFileRows - below, undrawn.data()) ||
      !read(im2, kFileRows - 1, 1, undrawn.data() + kUndrawnSamples - kPictureColumns))
    return;
  picture.undrawn = std::move(undrawn);
  picture.settleUndrawn();
}

void readRows(const fs::path& file, int rows, Picture& picture, int firstRow) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PairError("cannot read " + file.string() + ": " + std::strerror(errno));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(rows) * kPictureColumns * 2);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto got = static_cast<std::size_t>(in.gcount());
  // 127 rows need 65024 bytes and 124 need 63488. Bytes beyond them are not asked for, so a file
  // without its undrawn rows still reads.
  if (got != bytes.size())
    throw PairError(file.filename().string() + " holds " + std::to_string(got) + " bytes, too few for its " +
                    std::to_string(rows) + " picture rows (" + std::to_string(bytes.size()) + ")");
  // Low byte first: FE FF gives 0xFFFE, which is -2.
  for (std::size_t k = 0; k < bytes.size() / 2; ++k)
    picture.samples[static_cast<std::size_t>(firstRow) * kPictureColumns + k] =
        static_cast<std::int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
}

}  // namespace

fs::path secondFileOf(const fs::path& im2) {
  std::string name = im2.filename().string();
  // The stem keeps its dot: "A.IM2" gives "A.".
  std::string stem = name.substr(0, name.size() < 3 ? 0 : name.size() - 3);
  // The usual spellings first: a folder of hundreds of pairs is not read once per pair.
  std::error_code error;
  for (const char* ending : {"IM3", "im3"})
    if (fs::exists(im2.parent_path() / (stem + ending), error)) return im2.parent_path() / (stem + ending);
  // An empty path cannot be listed, so a bare file name is looked for in "."; the result still has
  // the caller's own folder part.
  fs::path dir = im2.parent_path().empty() ? fs::path(".") : im2.parent_path();
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (sameIgnoringCase(entry.path().filename().string(), stem + "IM3"))
      return im2.parent_path() / entry.path().filename();
  // Nothing was found; readPair names this path in its error.
  return im2.parent_path() / (stem + "IM3");
}

Picture readPair(const fs::path& im2) {
  std::error_code error;
  if (!fs::is_regular_file(im2, error)) throw PairError("no such file: " + im2.string());
  fs::path im3 = secondFileOf(im2);
  if (!fs::is_regular_file(im3, error))
    throw PairError(im2.filename().string() + " has no " + im3.filename().string() + " beside it");
  Picture picture;
  readRows(im2, kFirstFileRows, picture, 0);
  readRows(im3, kSecondFileRows, picture, kFirstFileRows);
  readUndrawn(im2, im3, picture);
  return picture;
}

}  // namespace pairs
