// Placeholder until the converter lands: writes an empty glyph table.
#include <fstream>
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::ofstream out(argv[2]);
  out << "// no glyphs yet\n";
  return out ? 0 : 1;
}
