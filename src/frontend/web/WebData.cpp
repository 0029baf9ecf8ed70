// What the page asks of the program's own code when a person adds data: whether a name is one
// MS-DOS can show, and whether a file is a disk image (the importer's calls are WebImport.cpp's).
#include <emscripten.h>

#include <string>

#include "disk/DiskImage.h"
#include "frontend/web/TextOut.h"
#include "pc98/DosPath.h"
#include "pc98/ImageDrive.h"
#include "pc98/Sjis.h"

// 1, with the name as MS-DOS lists it in `out`, when the host name `utf8` is an exact 8.3 name;
// 0 when MS-DOS could not see a file of that name.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_dos_name(const char* utf8, char* out, int outBytes) {
  bool lossy = false;
  const std::string sjis = pc98::utf8ToSjis(utf8, &lossy);
  const auto name = lossy ? std::nullopt : pc98::exactName(sjis);
  if (!name) return 0;
  copyOut(pc98::sjisToUtf8(name->text()), out, outBytes);
  return 1;
}

// Whether a file is a disk image that can be drive B: 0 and what it holds, else 1 and why not.
extern "C" EMSCRIPTEN_KEEPALIVE int mv_disk_image(const char* path, char* out, int outBytes) {
  try {
    const size_t volumes = pc98::imageDrives(path).size();
    const auto image = disk::DiskImage::read(path);
    copyOut(std::string(disk::containerName(image.container())) + " image, " + std::to_string(volumes) +
                (volumes == 1 ? " MS-DOS volume" : " MS-DOS volumes"),
            out, outBytes);
    return 0;
  } catch (const disk::ImageError& e) {
    copyOut(e.what(), out, outBytes);
    return 1;
  }
}
