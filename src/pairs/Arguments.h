#pragma once
// The command-line reading the data-file tools share: options with their values, then the rest.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pairs/Picture.h"

namespace pairs {

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool more() const { return at_ < args_.size(); }
  std::string next() { return args_[at_++]; }
  std::string value(const std::string& option) {
    if (!more()) throw PairError(option + " needs a value");
    return next();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t at_ = 0;
};

// Hands each option to apply(option, arguments), which takes its values and returns false for an
// option it does not know; returns the other arguments. "--" ends the options, "-" is an argument.
template <typename Apply>
std::vector<std::string> positionalArguments(const std::vector<std::string>& args, Apply apply) {
  std::vector<std::string> positional;
  Arguments in(args);
  bool optionsEnded = false;
  while (in.more()) {
    std::string arg = in.next();
    if (!optionsEnded && arg == "--")
      optionsEnded = true;
    else if (optionsEnded || arg.size() < 2 || arg[0] != '-')
      positional.push_back(arg);
    else if (!apply(arg, in))
      throw PairError("unknown option " + arg + " (see --help)");
  }
  return positional;
}

// --help and --version, answered alike by every tool; true when one of them was.
inline bool answeredHelpOrVersion(bool help, bool version, std::string_view kHelpText, std::string_view tool,
                                  std::ostream& out) {
  if (help)
    out << kHelpText;
  else if (version)
    out << tool << ' ' << MRIVIEW_VERSION << '\n';
  return help || version;
}

}  // namespace pairs
