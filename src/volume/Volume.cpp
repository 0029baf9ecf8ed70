/*
 * Guards the creation of a volume: checkedVoxelCount bounds its dimensions, and checkMemoryFor
 * compares its bytes with the smallest of the system's available memory and what two process
 * limits leave. A limit that is not set, or a missing MemAvailable entry, counts as unlimited and
 * so refuses nothing.
 */
#include "volume/Volume.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace importer {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t memAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return kUnlimited;
}

// What is left under a soft limit, counted against one field of /proc/self/statm (in pages).
std::uint64_t leftUnder(int resource, int statmField) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  std::ifstream in("/proc/self/statm");
  std::uint64_t pages = 0;
  // Each read overwrites pages, so the loop ends holding field statmField, counted from 0.
  for (int field = 0; field <= statmField && in >> pages; ++field) {
  }
  std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // The comparison keeps the unsigned difference from wrapping to a huge value when use already
  // exceeds the limit.
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

std::size_t checkedVoxelCount(const std::array<int, 3>& dims) {
  // A slice picture is at most a few thousand pixels across; far beyond that is a broken header.
  constexpr std::size_t kMaxVoxels = std::size_t{1} << 31;
  std::size_t count = 1;
  for (int d : dims) {
    if (d <= 0) throw ImportError("image dimensions must be positive");
    // Testing after each factor keeps count at 2^31 or less, so the next product stays below 2^62
    // and cannot overflow 64 bits.
    count *= static_cast<std::size_t>(d);
    if (count > kMaxVoxels) throw ImportError("image is too large (more than 2^31 voxels)");
  }
  return count;
}

void checkMemoryFor(std::uint64_t bytes, const std::array<int, 3>& dims) {
  std::uint64_t available = std::min({memAvailable(), leftUnder(RLIMIT_AS, 0), leftUnder(RLIMIT_DATA, 5)});
  if (bytes <= available) return;
  std::ostringstream text;
  text << "not enough memory: the " << dims[0] << " x " << dims[1] << " x " << dims[2] << " volume needs "
       << sizeText(bytes) << ", " << sizeText(available) << " is available";
  throw ImportError(text.str());
}

std::string sizeText(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double value = static_cast<double>(bytes);
  // Starts at -1 because the first division already yields KiB: 3145728 is divided twice and
  // prints as "3.0 MiB".
  int unit = -1;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace importer
