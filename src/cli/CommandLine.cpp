#include "cli/CommandLine.h"

#include <algorithm>

namespace cli {
namespace {

struct Names {
  std::string_view shortName;  // "" when there is none
  std::string_view longName;
};

Names namesOf(const Option& option) {
  const std::size_t comma = option.names.find(", ");
  if (comma == std::string_view::npos) return {"", option.names};
  return {option.names.substr(0, comma), option.names.substr(comma + 2)};
}

int valueCount(const Option& option) {
  if (option.values.empty()) return 0;
  return 1 + static_cast<int>(std::count(option.values.begin(), option.values.end(), ' '));
}

const Option* find(const Program& program, std::string_view typed) {
  for (const Option& option : program.options) {
    const Names names = namesOf(option);
    if (typed == names.longName || (!names.shortName.empty() && typed == names.shortName)) return &option;
  }
  return nullptr;
}

}  // namespace

bool CommandLine::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(), [&](const Given& g) { return g.name == name; });
}

CommandLine read(const Program& program, const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      line.arguments.push_back(arg);
      continue;
    }
    std::string typed = arg;
    std::vector<std::string> values;
    const bool inlineValue = arg.starts_with("--") && arg.find('=') != std::string::npos;
    if (inlineValue) {
      typed = arg.substr(0, arg.find('='));
      values.push_back(arg.substr(arg.find('=') + 1));
    }
    const Option* option = find(program, typed);
    if (option == nullptr) throw UsageError("unknown option " + typed + std::string(program.unknownHint));
    const int wanted = valueCount(*option);
    if (wanted == 0 && inlineValue) throw UsageError(typed + " takes no value");
    while (static_cast<int>(values.size()) < wanted) {
      if (++at >= args.size()) throw UsageError(typed + " needs a value");
      values.push_back(args[at]);
    }
    line.options.push_back({namesOf(*option).longName, typed, std::move(values)});
  }
  return line;
}

std::string helpText(const Program& program) {
  std::string text(program.before);
  const std::string indent(program.column, ' ');
  for (const Option& option : program.options) {
    std::string head = "  ";
    if (program.shortColumn && namesOf(option).shortName.empty()) head += "    ";
    head += option.names;
    if (!option.values.empty()) head += " " + std::string(option.values);
    std::string_view help = option.help;
    // An explanation that starts with a line break starts under a long head.
    if (help.starts_with('\n')) {
      text += head + "\n";
      help.remove_prefix(1);
      head = indent;
    } else if (static_cast<int>(head.size()) < program.column) {
      head.append(program.column - head.size(), ' ');
    } else {
      head += "  ";
    }
    for (bool first = true;; first = false) {
      const std::size_t end = help.find('\n');
      text += (first ? head : indent) + std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  return text + std::string(program.after);
}

std::string versionText(const Program& program) {
  return std::string(program.name) + " " MRIVIEW_VERSION "\n";
}

bool answeredHelpOrVersion(const Program& program, bool help, bool version, std::ostream& out) {
  if (help)
    out << helpText(program);
  else if (version)
    out << versionText(program);
  return help || version;
}

}  // namespace cli
