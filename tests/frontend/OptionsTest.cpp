#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frontend/common/Options.h"

namespace {

bool parse(std::vector<const char*> args, frontend::Options& options, std::string& error) {
  args.insert(args.begin(), "mriview");
  return frontend::parseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(Options, EveryOptionIsRead) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string driveB = "b=" + dir;
  frontend::Options o;
  std::string error;
  ASSERT_TRUE(parse({"--headless",  "--script", "-",          "--drive", driveB.c_str(), "--printer=p.bin",
                     "--print-dir", "pages",    "--graphics", "absent",  "--no-mouse",   "--scale",
                     "3",           "--serial", "s.bin",      "--log",   "l.txt",        "--print-pdf",
                     "run.pdf",     "--aspect", "4:3"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "-");
  ASSERT_EQ(o.drives.size(), 1u);
  EXPECT_EQ(o.drives[0].letter, 'B');
  EXPECT_EQ(o.printerFile, "p.bin");
  EXPECT_EQ(o.printDir, "pages");
  EXPECT_EQ(o.graphics, pc98::GraphicsOption::Absent);
  EXPECT_FALSE(o.mouse);
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.serialFile, "s.bin");
  EXPECT_EQ(o.logFile, "l.txt");
  EXPECT_EQ(o.printPdf, "run.pdf");
  EXPECT_TRUE(o.monitorAspect);

  frontend::Options window;
  ASSERT_TRUE(parse({"--record", "session.script"}, window, error)) << error;
  EXPECT_EQ(window.recordFile, "session.script");

  const auto config = frontend::machineConfig(o);
  EXPECT_TRUE(config.virtualClock);
  EXPECT_FALSE(config.mouse);
  EXPECT_EQ(config.graphics, pc98::GraphicsOption::Absent);
}

TEST(Options, DefaultsAreAWindowWithMouseAndGraphics) {
  frontend::Options o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.mouse);
  EXPECT_EQ(o.scale, 2);
  EXPECT_FALSE(o.monitorAspect);
  EXPECT_TRUE(o.drives.empty());
  EXPECT_FALSE(frontend::machineConfig(o).virtualClock);
}

TEST(Options, ShortHelpIsHelp) {
  for (const char* arg : {"-h", "--help"}) {
    frontend::Options o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", arg}, o, error)) << arg << ": " << error;
    EXPECT_TRUE(o.help) << arg;
  }
}

TEST(Options, DoubleDashEndsTheOptions) {
  for (const auto& args : {std::vector<const char*>{"--"}, std::vector<const char*>{"--scale", "3", "--"}}) {
    frontend::Options o;
    std::string error;
    EXPECT_TRUE(parse(args, o, error)) << error;
  }
}

class BadOptions : public testing::TestWithParam<std::vector<const char*>> {};

TEST_P(BadOptions, AreRefusedWithAMessage) {
  frontend::Options o;
  std::string error;
  EXPECT_FALSE(parse(GetParam(), o, error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    testing::Values(std::vector<const char*>{"--frobnicate"}, std::vector<const char*>{"-x"},
                    std::vector<const char*>{"-hh"}, std::vector<const char*>{"file.im2"},
                    std::vector<const char*>{"--script"}, std::vector<const char*>{"--script="},
                    std::vector<const char*>{"--headless=yes"},
                    std::vector<const char*>{"--graphics", "maybe"}, std::vector<const char*>{"--scale", "0"},
                    std::vector<const char*>{"--scale", "2x"}, std::vector<const char*>{"--aspect", "16:9"},
                    std::vector<const char*>{"--print-pdf"},
                    std::vector<const char*>{"--headless", "--record", "r.script"},
                    std::vector<const char*>{"--", "file.im2"}, std::vector<const char*>{"--", "--scale", "3"},
                    std::vector<const char*>{"--drive", "P=/tmp"}, std::vector<const char*>{"--drive", "A"},
                    std::vector<const char*>{"--drive", "A=/no/such/folder"},
                    std::vector<const char*>{"--drive", "A=/tmp", "--drive", "a=/tmp"}));

}  // namespace
