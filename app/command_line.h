#pragma once
/// The command line: --help and --version answer and end the program; any
/// other argument is a usage error; none at all starts the gauge.

#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace app {

struct TCommandLineAnswer {
  int ExitCode = 0;
  /// Ends with a newline.
  std::string Text;
  /// A usage error, for the error stream, rather than an answer asked for.
  bool Error = false;
};

/// What the arguments ask, or nothing when there are none and the gauge should start.
std::optional<TCommandLineAnswer> AnswerCommandLine(std::span<const char* const> args);

/// The exit code to end with before the gauge starts, or nothing when it
/// should start. Answers go to `out`, usage errors to `err`.
std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err);

/// Answers the program's own arguments where its user sees them: on the
/// standard streams, or on Windows, where a window program has none unless
/// started from a console, on the parent's console or in a message box.
std::optional<int> AnswerArguments(int argc, char** argv);

}  // namespace app
