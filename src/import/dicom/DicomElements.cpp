#include "import/dicom/DicomElements.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include "volume/Volume.h"

namespace importer {

bool readAt(int fd, std::uint64_t at, unsigned char* out, std::size_t n) {
  while (n > 0) {
    ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    at += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

namespace {

// Where the element walk reads: the file itself, or the data set inflated from it, read forwards.
class Bytes {
 public:
  virtual ~Bytes() = default;
  virtual bool read(std::uint64_t at, unsigned char* out, std::size_t n) = 0;
};

class FileBytes : public Bytes {
 public:
  explicit FileBytes(int fd) : fd_(fd) {}
  bool read(std::uint64_t at, unsigned char* out, std::size_t n) override { return readAt(fd_, at, out, n); }

 private:
  int fd_;
};

// A deflated data set from byte `start` of the file on, inflated as it is read; only forwards.
class InflatedBytes : public Bytes {
 public:
  InflatedBytes(int fd, std::uint64_t start) : fd_(fd), fileAt_(start) {
    ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
  }
  ~InflatedBytes() override { inflateEnd(&z_); }
  InflatedBytes(const InflatedBytes&) = delete;
  InflatedBytes& operator=(const InflatedBytes&) = delete;

  bool read(std::uint64_t at, unsigned char* out, std::size_t n) override {
    unsigned char skipped[4096];
    while (at > done_)
      if (!produce(skipped, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof skipped, at - done_)))) return false;
    return at == done_ && produce(out, n);
  }
  // How many bytes the whole data set inflates to (reading it to its end).
  std::uint64_t length() {
    unsigned char sink[1 << 14];
    while (produce(sink, sizeof sink)) {
    }
    return done_;
  }

 private:
  // Exactly n more inflated bytes into out, or false.
  bool produce(unsigned char* out, std::size_t n) {
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(n);
    while (ok_ && z_.avail_out > 0) {
      if (z_.avail_in == 0) {
        ssize_t got = ::pread(fd_, input_, sizeof input_, static_cast<off_t>(fileAt_));
        if (got <= 0) break;
        fileAt_ += static_cast<std::uint64_t>(got);
        z_.next_in = input_;
        z_.avail_in = static_cast<uInt>(got);
      }
      int status = inflate(&z_, Z_NO_FLUSH);
      if (status != Z_OK) ok_ = false;
    }
    done_ += n - z_.avail_out;
    return z_.avail_out == 0;
  }

  int fd_;
  std::uint64_t fileAt_, done_ = 0;
  z_stream z_{};
  unsigned char input_[1 << 14];
  bool ok_ = false;
};

unsigned u16(const unsigned char* p) {
  return p[0] | p[1] << 8;
}

std::uint32_t u32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Explicit VRs whose length takes two bytes; any other VR of two capitals takes four after two
// reserved bytes (as DCMTK reads one it does not know), anything else two.
bool longVr(const unsigned char* vr) {
  static const char* const kShorts[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO",
                                       "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};
  if (!std::isupper(vr[0]) || !std::isupper(vr[1])) return false;
  for (const char* v : kShorts)
    if (vr[0] == v[0] && vr[1] == v[1]) return false;
  return true;
}

struct Element {
  unsigned group = 0, element = 0;
  std::uint64_t header = 0, length = 0;  // length 0xFFFFFFFF: undefined
};

bool elementAt(Bytes& bytes, std::uint64_t at, bool explicitVr, Element& e) {
  unsigned char h[12];
  if (!bytes.read(at, h, 8)) return false;
  e.group = u16(h);
  e.element = u16(h + 2);
  if (e.group == 0xFFFE || !explicitVr) {
    e.header = 8;
    e.length = u32(h + 4);
  } else if (longVr(h + 4)) {
    if (!bytes.read(at + 8, h + 8, 4)) return false;
    e.header = 12;
    e.length = u32(h + 8);
  } else {
    e.header = 8;
    e.length = u16(h + 6);
  }
  return true;
}

constexpr std::uint64_t kUndefinedLength = 0xFFFFFFFF;
constexpr std::uint64_t kLargeClaim = 64 << 20;

// Walks the elements from at up to the end of the file or, inside an item of undefined length, up
// to its delimiter; false where the walk cannot follow (DCMTK then judges alone).
bool walkElements(Bytes& bytes, std::uint64_t& at, std::uint64_t size, bool explicitVr, bool nested, int& count) {
  while (at < size) {
    Element e;
    if (++count > 200000 || !elementAt(bytes, at, explicitVr, e)) return false;
    if (e.group == 0xFFFE) {
      at += 8;
      return nested && e.element == 0xE00D;
    }
    if (e.group == 0x0000)
      throw ImportError("DICOM file is damaged (its elements run into empty bytes at byte " + std::to_string(at) +
                        " of " + std::to_string(size) + ")");
    at += e.header;
    if (e.length != kUndefinedLength) {
      // DCMTK may set aside room for a value before it finds the file too short for it: a
      // large claim beyond the end is refused here, a small one left to DCMTK to report.
      if (e.length > size - std::min(at, size)) {
        if (e.length > kLargeClaim) throw ImportError("DICOM file is truncated");
        return false;
      }
      at += e.length;
      continue;
    }
    // A sequence or encapsulated pixel data: items up to the sequence's delimiter.
    for (;;) {
      Element item;
      if (!elementAt(bytes, at, explicitVr, item) || item.group != 0xFFFE) return false;
      at += 8;
      if (item.element == 0xE0DD) break;
      if (item.element != 0xE000) return false;
      if (item.length != kUndefinedLength)
        at += item.length;
      else if (count > 100000 || !walkElements(bytes, at, size, explicitVr, true, count))
        return false;
    }
  }
  return !nested;
}

}  // namespace

void judgeElements(int fd, std::uint64_t size) {
  std::uint64_t at = 132;
  Element e;
  std::string syntax;
  FileBytes file(fd);
  while (elementAt(file, at, true, e) && e.group == 0x0002) {
    if (e.length == kUndefinedLength) return;
    if (e.header + e.length > size - std::min(at, size)) {
      if (e.length > kLargeClaim) throw ImportError("DICOM file is truncated");
      return;
    }
    if (e.element == 0x0010 && e.length < 80) {
      unsigned char uid[80]{};
      if (!readAt(fd, at + e.header, uid, e.length)) return;
      syntax.assign(reinterpret_cast<const char*>(uid), e.length);
      while (!syntax.empty() && (syntax.back() == '\0' || syntax.back() == ' ')) syntax.pop_back();
    }
    at += e.header + e.length;
  }
  if (syntax == "1.2.840.10008.1.2.2") return;
  int count = 0;
  if (syntax == "1.2.840.10008.1.2.1.99") {
    std::uint64_t inflated = InflatedBytes(fd, at).length(), start = 0;
    InflatedBytes data(fd, at);
    walkElements(data, start, inflated, true, false, count);
    return;
  }
  walkElements(file, at, size, syntax != "1.2.840.10008.1.2", false, count);
}


}  // namespace importer
