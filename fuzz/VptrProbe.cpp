// An element that is not pixel data, taken for pixel data: the sanitizer must stop here, naming
// the class the object really has.
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcvrof.h>

#include <cstdio>

int main() {
  DcmOtherFloat floats(DCM_PixelData);
  DcmElement* element = &floats;
  auto& pixels = static_cast<DcmPixelData&>(*element);
  std::printf("not caught: %d\n", static_cast<int>(pixels.ident()));
  return 0;
}
