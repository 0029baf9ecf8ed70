#pragma once
// The command line of the three programs (mriview, mriview-import, mriview-export), read one way:
// an option's value after it or after '=' (--plane axial, --plane=axial), "--" ends the options,
// "-" is an argument, an unknown option is named. Each program declares its options in a table,
// from which its --help is written too; the flags they share are declared here once.

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Option {
  std::string_view names;   // as --help shows them: "-p, --plane" or "--one-folder"
  std::string_view values;  // the values' names, one word each ("PLANE", "LOW HIGH"); "" for a flag
  std::string_view help;    // its explanation, lines separated by '\n'; a first '\n' puts it
                            // all under the names
};

inline constexpr Option kForce{"-f, --force", "",
                               "replace existing files (otherwise they are never touched)"};
inline constexpr Option kQuiet{"-q, --quiet", "", "no progress and no summary"};
inline constexpr Option kHelp{"-h, --help", "", "this text"};
inline constexpr Option kVersion{"--version", "", "the version"};

struct Program {
  std::string_view name;    // in --version
  std::string_view before;  // the help text above the options
  std::span<const Option> options;
  std::string_view after;        // and below them
  int column;                    // where the explanations start
  bool shortColumn;              // long names line up after a column of short ones
  std::string_view unknownHint;  // after "unknown option X"
};

// A bad command line, in one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Given {
  std::string_view name;  // the option's long name ("--plane")
  std::string typed;      // as it was typed, for messages ("-p")
  std::vector<std::string> values;
};

struct CommandLine {
  std::vector<Given> options;  // in the order given
  std::vector<std::string> arguments;
  bool has(std::string_view name) const;
};

// Throws UsageError for an unknown option, a missing value or a flag given one.
CommandLine read(const Program& program, const std::vector<std::string>& args);

std::string helpText(const Program& program);
std::string versionText(const Program& program);

// Writes --help's or --version's text when one was given; true then.
bool answeredHelpOrVersion(const Program& program, bool help, bool version, std::ostream& out);

}  // namespace cli
