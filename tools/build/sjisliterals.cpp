// Clang cannot compile literals to Shift-JIS (-fexec-charset takes only UTF-8), so the clang
// builds (the fuzzers, the web page) compile a copy of each Texts source in which every non-ASCII character of a string or
// character literal is spelled as octal escapes of its CP932 bytes:
//   sjis_literals IN.cpp OUT.cpp
// Octal escapes stop after three digits, so a following digit or letter stays itself.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

class Converter {
 public:
  Converter() : cd_(iconv_open("CP932", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no UTF-8 to CP932 conversion");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string operator()(std::string character) {
    char out[8];
    char* in = character.data();
    size_t inLeft = character.size(), outLeft = sizeof out;
    char* to = out;
    if (iconv(cd_, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1))
      throw std::runtime_error("a character CP932 cannot hold: " + character);
    return std::string(out, static_cast<size_t>(to - out));
  }

 private:
  iconv_t cd_;
};

size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  throw std::runtime_error("the source is not UTF-8");
}

std::string octal(unsigned char byte) {
  char s[5];
  std::snprintf(s, sizeof s, "\\%03o", byte);
  return s;
}

// Copies one literal that starts at text[i] (its opening quote) and returns the index after it.
size_t literal(const std::string& text, size_t i, std::string& out, Converter& convert) {
  const char quote = text[i];
  out += text[i++];
  while (i < text.size() && text[i] != quote) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' && i + 1 < text.size()) {
      out.append(text, i, 2);
      i += 2;
    } else if (c < 0x80) {
      out += text[i++];
    } else {
      const size_t n = sequenceLength(c);
      for (unsigned char byte : convert(text.substr(i, n))) out += octal(byte);
      i += n;
    }
  }
  if (i == text.size()) throw std::runtime_error("an unterminated literal");
  out += text[i++];
  return i;
}

std::string escaped(const std::string& text) {
  Converter convert;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      const size_t end = text.find('\n', i);
      const size_t stop = end == std::string::npos ? text.size() : end;
      out.append(text, i, stop - i);
      i = stop;
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) throw std::runtime_error("an unterminated comment");
      out.append(text, i, end + 2 - i);
      i = end + 2;
    } else if (text[i] == '"' || text[i] == '\'') {
      if (text[i] == '"' && i > 0 && text[i - 1] == 'R')
        throw std::runtime_error("raw literals are not handled");
      i = literal(text, i, out, convert);
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sjis_literals IN.cpp OUT.cpp\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string result = escaped(text);
    std::ofstream out(argv[2], std::ios::binary);
    if (!(out << result)) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sjis_literals: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
