// Choosing a slice and reading its pair of files.
#include <algorithm>
#include <array>

#include "device/DosAccess.h"
#include "device/Library.h"
#include "device/PortAccess.h"
#include "fileselect/FileSelect.h"
#include "pairs/Layout.h"
#include "viewer/Viewer.h"

namespace viewer {

namespace {

// Each file is read up to the low byte of sample (127, 0), byte 65024, in blocks.
constexpr int32_t kReadBytes = pairs::kSecondFileFirstRow * pairs::kRowBytes + 1;
constexpr int32_t kBlockBytes = 16384;
constexpr int32_t kFullBlocks = 3;
constexpr int32_t kLastBlockBytes = kReadBytes - kFullBlocks * kBlockBytes;
// The largest sample is looked for up to (127, 0) in the first file and in rows 0–124 of the
// second.
constexpr std::size_t kFirstCounted = pairs::kSecondFileFirstRow * pairs::kPictureColumns + 1;
constexpr std::size_t kSecondCounted = 125 * pairs::kPictureColumns;

}  // namespace

void Viewer::CHOOSE_IMAGE_FILE(shared::MutableText directory, shared::MutableText path,
                               shared::MutableText name, int32_t& result) {
  fileSelect_.FILE_SELECT(directory, shared::textOf(".IM2"), path, name, result);
}

// Reads the first 65025 bytes of the file into half, which the caller has zeroed; status holds
// the system's error code when the outcome is not Loaded.
LoadOutcome Viewer::readHalf(shared::Text name, ImageHalf half, int32_t& status) {
  int32_t handle = 0;
  status = 0;
  dos_.DOS_OPEN(handle, name, 0, status);
  if (status != 0) return LoadOutcome::NotOpened;
  int32_t segment = 0, offset = 0;
  ports_.ADDRESS_OF(half.data(), segment, offset);
  int32_t readStatus = 0;
  for (int32_t block = 0; block <= kFullBlocks && readStatus == 0; ++block) {
    const int32_t count = block < kFullBlocks ? kBlockBytes : kLastBlockBytes;
    int32_t bytesRead = 0;
    dos_.DOS_READ_FAR(handle, segment, offset + block * kBlockBytes, count, bytesRead, readStatus);
  }
  int32_t closeStatus = 0;
  dos_.DOS_CLOSE(handle, closeStatus);
  status = readStatus;
  return readStatus == 0 ? LoadOutcome::Loaded : LoadOutcome::ReadFailed;
}

int32_t Viewer::largestSample(ConstImageHalf half, std::size_t count) {
  int32_t largest = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const auto sample = static_cast<int16_t>(half[2 * k] | half[2 * k + 1] << 8);
    largest = std::max<int32_t>(largest, sample);
  }
  return largest;
}

void Viewer::LOAD_IMAGE(shared::Text path, ImageHalf first, ImageHalf second, int32_t& maxCount,
                        int32_t& status, LoadOutcome& outcome) {
  std::array<uint8_t, 50> secondName{};
  secondName.fill(' ');
  const auto length = static_cast<std::size_t>(device::Library::LEN_TRIM(path));
  const std::size_t copied = std::min(length, secondName.size());
  std::copy_n(path.begin(), copied, secondName.begin());
  // The last three bytes become "IM3", whatever they were.
  std::copy_n("IM3", 3,
              secondName.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(copied, 3) - 3));

  std::fill(stageFirst_.begin(), stageFirst_.end(), 0);
  std::fill(stageSecond_.begin(), stageSecond_.end(), 0);
  const shared::Text firstName = path.first(length);
  const shared::Text secondText = shared::Text(secondName).first(std::max<std::size_t>(copied, 3));
  outcome = readHalf(firstName, stageFirst_, status);
  if (outcome == LoadOutcome::Loaded) outcome = readHalf(secondText, stageSecond_, status);
  if (outcome != LoadOutcome::Loaded) return;
  std::copy(stageFirst_.begin(), stageFirst_.end(), first.begin());
  std::copy(stageSecond_.begin(), stageSecond_.end(), second.begin());
  maxCount = std::max(largestSample(first, kFirstCounted), largestSample(second, kSecondCounted));
}

}  // namespace viewer
