#include "app/config_file.h"

#include <algorithm>

namespace app {
namespace {

// Beyond this many a file is not a config file gone slightly wrong, and a
// notice of each line would bury the first ones, which tell the most.
constexpr std::size_t kMostLineProblems = 10;

// No '\n', which splits the lines, but '\r', so a line ending in CRLF loses its carriage return.
constexpr std::string_view kSpace = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

TConfig WholeFileProblem(int line, std::string what) { return {{}, {{line, std::move(what)}}}; }

/// What one line that is neither blank nor a comment sets, or what is wrong with it.
TParsedValue ParseLine(std::string_view line, std::span<const TOption> options,
                       const TOption*& option) {
  // Without '=', the whole line is the name and no value is passed, as for a command-line option
  // given without one, so a bare "scale" fails for want of a number.
  const std::size_t equals = line.find('=');
  const std::string_view name = Trimmed(line.substr(0, equals));
  std::optional<std::string_view> value;
  if (equals != std::string_view::npos) value = Trimmed(line.substr(equals + 1));
  if (name.empty()) return {{}, "no option name before '='"};
  option = FindOption(options, name);
  if (option == nullptr) {
    // "--scale" gives dashes 2 and finds "scale", hence the hint; a name made only of dashes gives
    // npos and is reported as unknown.
    const std::size_t dashes = name.find_first_not_of('-');
    if (dashes != 0 && dashes != std::string_view::npos &&
        FindOption(options, name.substr(dashes)) != nullptr) {
      return {{}, "write " + Quoted(name) + " without its leading dashes"};
    }
    return {{}, "unknown option " + Quoted(name)};
  }
  if (option->CommandLineOnly) {
    return {{}, std::string(option->Name) + " belongs on the command line, not in this file"};
  }
  return ParseOptionValue(*option, value);
}

}  // namespace

TConfig ParseConfig(std::string_view text, std::span<const TOption> options) {
  if (text.size() > kConfigMostBytes) {
    return WholeFileProblem(0, "larger than 64 KiB, so not a config file; none of it applies");
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto line = static_cast<int>(1 + std::count(text.begin(), text.begin() + nul, '\n'));
    return WholeFileProblem(line, "a NUL byte, so not a text file; none of it applies");
  }
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  TConfig config;
  std::size_t lineProblems = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const TOption* option = nullptr;
    TParsedValue parsed = ParseLine(line, options, option);
    if (parsed.Error.empty()) {
      config.Settings.push_back({option, std::move(parsed.Value)});
    } else if (++lineProblems <= kMostLineProblems) {
      config.Problems.push_back({lineNumber, std::move(parsed.Error)});
    }
  }
  if (lineProblems > kMostLineProblems) {
    const std::size_t more = lineProblems - kMostLineProblems;
    config.Problems.push_back({0, std::to_string(more) + " more wrong line" +
                                      (more == 1 ? "" : "s") + " skipped as well"});
  }
  return config;
}

}  // namespace app
