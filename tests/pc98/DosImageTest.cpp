// Drives held by disk images, through MS-DOS's services as the program uses them: a floppy's
// folder listed in name order with its own stamps, hidden entries only when asked for, files read
// and never written; a PC-98 hard disk's partitions as consecutive drives, or one picked by number.
#include <gtest/gtest.h>

#include <fstream>

#include "disk/Bytes.h"
#include "disk/FatVolume.h"
#include "disk/NewFloppy.h"
#include "pc98/Clock.h"
#include "pc98/Dos.h"
#include "pc98/DosTestFolder.h"
#include "pc98/Memory.h"

namespace {

using disk::FatVolume;
using pc98::Dos;
namespace err = pc98::dosError;

disk::FatName name(std::string_view text) { return *disk::fatNameOf(text); }

void save(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A 1 MiB FAT12 volume of 512-byte sectors, as a hard-disk partition holds one.
std::vector<uint8_t> smallVolume(std::string_view file) {
  disk::Bpb b;
  b.bytesPerSector = 512;
  b.sectorsPerCluster = 4;
  b.reservedSectors = 1;
  b.fatCount = 2;
  b.rootEntries = 512;
  b.totalSectors = 2048;
  b.sectorsPerFat = 2;
  b.media = 0xF8;
  auto v = disk::newVolume(b, 16, 2, 1);
  FatVolume fat(v, b);
  fat.writeFile(FatVolume::kRoot, name(file), std::vector<uint8_t>(file.begin(), file.end()), {});
  return v;
}

// An NHD image: 2 heads, 16 sectors of 512 bytes; partitions at cylinders 1 and 65.
std::vector<uint8_t> hardDisk() {
  constexpr size_t kCylinder = 2 * 16 * 512;
  std::vector<uint8_t> disk(129 * kCylinder, 0);
  const std::pair<uint16_t, const char*> parts[] = {{1, "FIRST.TXT"}, {65, "SECOND.TXT"}};
  for (size_t i = 0; i < 2; ++i) {
    const size_t e = 512 + i * 32;
    disk[e] = 0xA0;
    disk[e + 1] = 0xA1;
    disk::put16(disk, e + 10, parts[i].first);
    std::copy_n("MS-DOS          ", 16, disk.begin() + static_cast<ptrdiff_t>(e + 16));
    const auto volume = smallVolume(parts[i].second);
    std::copy(volume.begin(), volume.end(), disk.begin() + static_cast<ptrdiff_t>(parts[i].first * kCylinder));
  }
  std::vector<uint8_t> head(512, 0);
  std::copy_n("T98HDDIMAGE.R0", 14, head.begin());
  disk::put32(head, 0x110, 512);
  disk::put32(head, 0x114, 129);
  disk::put16(head, 0x118, 2);
  disk::put16(head, 0x11A, 16);
  disk::put16(head, 0x11C, 512);
  head.insert(head.end(), disk.begin(), disk.end());
  return head;
}

class DosImageTest : public ::testing::Test {
 protected:
  DosImageTest() : clock(true) {}
  void SetUp() override {
    auto bytes = disk::newFloppy2hd(1);
    FatVolume fat(bytes, disk::floppy2hdBpb());
    const uint32_t folder = fat.makeDirectory(FatVolume::kRoot, name("MRIDATA"), {0x5000, 0x1CCF});
    fat.writeFile(folder, name("ZETA.IM2"), std::vector<uint8_t>(3000, 'z'), {0x6000, 0x1CCF});
    fat.writeFile(folder, name("ALPHA.IM2"), std::vector<uint8_t>(70000, 'a'), {0x6000, 0x1CD0});
    fat.writeFile(folder, name("SECRET.IM2"), {}, {});
    // SECRET.IM2 hidden as a DOS program would hide it: the fifth slot of MRIDATA's first
    // cluster (sector 11, after the boot sector, two FATs of two sectors and six of root).
    ASSERT_EQ(folder, 2u);
    bytes[11 * 1024 + 4 * 32 + 11] |= disk::fatAttribute::kHidden;
    floppy = here / "disk.hdm";
    save(floppy, bytes);
  }

  std::vector<std::string> found(Dos& dos, std::string_view pattern, uint8_t attributes) {
    pc98::Memory memory;
    std::vector<std::string> names;
    for (uint16_t e = dos.findFirst(memory, pattern, attributes); e == 0; e = dos.findNext(memory)) {
      std::string n;
      for (uint32_t i = 0; i < 13 && memory.read8(dos.dta() + pc98::findArea::kName + i); ++i)
        n += static_cast<char>(memory.read8(dos.dta() + pc98::findArea::kName + i));
      names.push_back(n);
    }
    return names;
  }

  pc98::Clock clock;
  dostest::TestFolder here;
  std::filesystem::path floppy;
};

TEST_F(DosImageTest, AFloppyIsListedAndReadAsAFolderDriveIs) {
  Dos dos({{'A', here.path()}, {'B', floppy}}, clock);
  EXPECT_EQ(found(dos, "B:\\MRIDATA\\*.*", 0x10), (std::vector<std::string>{".", "..", "ALPHA.IM2", "ZETA.IM2"}));
  EXPECT_EQ(found(dos, "B:\\MRIDATA\\*.IM2", 0x02), (std::vector<std::string>{"ALPHA.IM2", "SECRET.IM2", "ZETA.IM2"}));
  uint16_t handle = 0;
  ASSERT_EQ(dos.open("B:\\MRIDATA\\alpha.im2", 0, handle), 0);
  std::vector<uint8_t> buffer(65535);
  uint16_t done = 0;
  ASSERT_EQ(dos.read(handle, buffer, done), 0);
  EXPECT_EQ(done, 65535);
  EXPECT_EQ(buffer[100], 'a');
  uint32_t end = 0;
  EXPECT_EQ(dos.seek(handle, 2, 0, end), 0);
  EXPECT_EQ(end, 70000u);
  dos.close(handle);
  // The drive reads only: neither opening for writing nor making a file goes through.
  EXPECT_EQ(dos.open("B:\\MRIDATA\\ZETA.IM2", 2, handle), err::kAccessDenied);
  EXPECT_EQ(dos.create("B:\\MRIDATA\\NEW.IM2", handle), err::kAccessDenied);
  EXPECT_EQ(dos.open("B:\\MRIDATA\\NONE.IM2", 0, handle), err::kFileNotFound);
  EXPECT_EQ(dos.changeDirectory("B:\\MRIDATA"), 0);
  EXPECT_EQ(dos.changeDirectory("B:\\NOWHERE"), err::kPathNotFound);
}

TEST_F(DosImageTest, AHardDiskGivesADriveAPartitionOrThePartitionNamed) {
  const auto image = here / "disk.nhd";
  save(image, hardDisk());
  Dos both({{'C', image}}, clock);
  EXPECT_EQ(found(both, "C:\\*.*", 0), std::vector<std::string>{"FIRST.TXT"});
  EXPECT_EQ(found(both, "D:\\*.*", 0), std::vector<std::string>{"SECOND.TXT"});
  Dos second({{'C', image.string() + ":2"}}, clock);
  EXPECT_EQ(found(second, "C:\\*.*", 0), std::vector<std::string>{"SECOND.TXT"});
  EXPECT_THROW(Dos({{'C', image.string() + ":3"}}, clock), disk::ImageError);
  // The later partitions take the letters after: one given already is given twice.
  EXPECT_THROW(Dos({{'C', image}, {'D', here.path()}}, clock), std::invalid_argument);
}

}  // namespace
