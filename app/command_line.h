#pragma once
/// The command line: --help and --version answer and end the program; the
/// gauge's options choose how it behaves; anything else is a usage error.

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "ui/settings/user_choices.h"

namespace app {

struct TCommandLineAnswer {
  int ExitCode = 0;
  /// Ends with a newline.
  std::string Text;
  /// A usage error, for the error stream, rather than an answer asked for.
  bool Error = false;
};

/// What the arguments ask: an answer to give before ending, or nothing when
/// the gauge should start, with the choices they made in `choices`.
std::optional<TCommandLineAnswer> AnswerCommandLine(std::span<const char* const> args,
                                                    ui::TUserChoices& choices);

/// The exit code to end with before the gauge starts, or nothing when it
/// should start with `choices`. Answers go to `out`, usage errors to `err`.
std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err, ui::TUserChoices& choices);

/// Answers the program's own arguments where its user sees them: on the
/// standard streams, or on Windows, where a window program has none unless
/// started from a console, on the parent's console or in a message box.
std::optional<int> AnswerArguments(int argc, char** argv, ui::TUserChoices& choices);

}  // namespace app
