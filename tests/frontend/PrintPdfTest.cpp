#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/common/PrintPdf.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(MRIVIEW_BINARY_DIR) / "print-pdf-test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  void send(frontend::PrintPdf& pdf, const std::string& bytes) {
    for (char c : bytes) pdf.printerByte(static_cast<uint8_t>(c));
  }

  pc98::CharacterGenerator font;
  fs::path dir;
  std::vector<std::string> errors;
};

// Each page leaves a whole document behind it, so that a run killed after it keeps it: the
// trailer there and the page tree counting every page so far, with nothing beside the file.
TEST_F(PrintPdfTest, TheFileIsAWholeDocumentAfterEachPage) {
  const fs::path file = dir / "run.pdf";
  frontend::PrintPdf pdf(font, file, [this](const std::string& m) { errors.push_back(m); });
  send(pdf, "TEXT");
  EXPECT_FALSE(fs::exists(file));  // nothing printed yet
  for (int pages = 1; pages <= 3; ++pages) {
    send(pdf, "PAGE\f");
    const std::string document = contents(file);
    EXPECT_TRUE(document.starts_with("%PDF-"));
    EXPECT_NE(document.rfind("%%EOF"), std::string::npos);
    EXPECT_NE(document.find("/Count " + std::to_string(pages)), std::string::npos) << pages;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrintPdfTest, ADocumentThatCannotBeWrittenIsReportedAndTheNextPageTriesAgain) {
  const fs::path file = dir / "missing" / "run.pdf";
  frontend::PrintPdf pdf(font, file, [this](const std::string& m) { errors.push_back(m); });
  send(pdf, "\f");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find("cannot write " + file.string() + ": "), 0u) << errors[0];
  fs::create_directories(file.parent_path());
  send(pdf, "\f");
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(contents(file).find("/Count 2"), std::string::npos);
}

}  // namespace
