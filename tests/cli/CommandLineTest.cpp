// The command-line reader the three programs share: how values, "--" and unknown options are
// read, and the help text written from an option table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace {

constexpr cli::Option kOptions[] = {
    {"-p, --plane", "PLANE", "the plane"},
    {"--range", "LOW HIGH", "two values,\non two lines"},
    {"--long-option-name", "VALUE", "past the column"},
    {"--to", "IMAGE[:FOLDER]", "\nunder the names,\ntwo lines"},
    cli::kForce,
    cli::kHelp,
    cli::kVersion,
};
const cli::Program kProgram{"tool", "Usage: tool\n", kOptions, "end\n", 23, true, " (see --help)"};

struct Outcome {
  std::vector<std::string> options;  // name=value,value
  std::vector<std::string> arguments;
};

Outcome readOf(const std::vector<std::string>& args) {
  cli::CommandLine line = cli::read(kProgram, args);
  Outcome out{{}, line.arguments};
  for (const cli::Given& g : line.options) {
    std::string text(g.name);
    for (std::size_t i = 0; i < g.values.size(); ++i) text += (i ? "," : "=") + g.values[i];
    out.options.push_back(text);
  }
  return out;
}

TEST(CommandLine, ReadsValuesAfterTheOptionOrAfterAnEqualsSign) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> options, arguments;
  };
  for (const Case& c : {
           Case{{"--plane", "axial", "in"}, {"--plane=axial"}, {"in"}},
           Case{{"--plane=axial", "in"}, {"--plane=axial"}, {"in"}},
           Case{{"-p", "coronal"}, {"--plane=coronal"}, {}},
           Case{{"--plane="}, {"--plane="}, {}},
           Case{{"--range", "0", "10"}, {"--range=0,10"}, {}},
           Case{{"--range=0", "10"}, {"--range=0,10"}, {}},
           Case{{"-f", "a", "--help", "b"}, {"--force", "--help"}, {"a", "b"}},
           Case{{"--", "--force", "-"}, {}, {"--force", "-"}},
           Case{{"-", "--version"}, {"--version"}, {"-"}},
           Case{{"--plane", "--force"}, {"--plane=--force"}, {}},
       }) {
    Outcome got = readOf(c.args);
    EXPECT_EQ(got.options, c.options) << c.args.front();
    EXPECT_EQ(got.arguments, c.arguments) << c.args.front();
  }
}

TEST(CommandLine, RefusesWhatItCannotRead) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  for (const Case& c : {
           Case{{"--sharpen"}, "unknown option --sharpen (see --help)"},
           Case{{"--sharpen=3"}, "unknown option --sharpen (see --help)"},
           Case{{"-x"}, "unknown option -x (see --help)"},
           Case{{"-p=axial"}, "unknown option -p=axial (see --help)"},
           Case{{"--plane"}, "--plane needs a value"},
           Case{{"-p"}, "-p needs a value"},
           Case{{"--range", "0"}, "--range needs a value"},
           Case{{"--force=yes"}, "--force takes no value"},
       }) {
    try {
      cli::read(kProgram, c.args);
      ADD_FAILURE() << c.args.front() << " was read";
    } catch (const cli::UsageError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(CommandLine, WritesTheHelpFromTheTable) {
  EXPECT_EQ(cli::helpText(kProgram),
            "Usage: tool\n"
            "  -p, --plane PLANE    the plane\n"
            "      --range LOW HIGH two values,\n"
            "                       on two lines\n"
            "      --long-option-name VALUE  past the column\n"
            "      --to IMAGE[:FOLDER]\n"
            "                       under the names,\n"
            "                       two lines\n"
            "  -f, --force          replace existing files (otherwise they are never touched)\n"
            "  -h, --help           this text\n"
            "      --version        the version\n"
            "end\n");
  EXPECT_TRUE(cli::versionText(kProgram).starts_with("tool ")) << cli::versionText(kProgram);
}

}  // namespace
