#pragma once
/// The command line and the config file together: --help and --version
/// answer and end the program; the gauge's options choose how it behaves,
/// the command line's over the file's; anything else is a usage error.

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/options.h"
#include "ui/settings/user_choices.h"

namespace app {

struct TCommandLineAnswer {
  int ExitCode = 0;
  /// Ends with a newline.
  std::string Text;
  /// A usage error, for the error stream, rather than an answer asked for.
  bool Error = false;
};

/// What the arguments ask.
struct TCommandLine {
  /// An answer to give before ending, or nothing when the gauge should start.
  std::optional<TCommandLineAnswer> Answer;
  /// The options given, in their order.
  std::vector<TSetting> Settings;
  /// The config file that --config names instead of the usual one.
  std::optional<std::string> ConfigFile;
};

/// Reads the arguments (the program's name first) against `options`.
TCommandLine ParseCommandLine(std::span<const char* const> args,
                              std::span<const TOption> options = Options());

/// How the config file is found and read: the platform's own calls, unless
/// a test hands in others.
struct TConfigAccess {
  std::function<std::optional<std::string>()> DefaultFile = DefaultConfigFile;
  std::function<TConfigText(const std::string&)> Read = ReadConfigFile;
};

/// What the program starts with.
struct TStart {
  /// An answer to give before ending; nothing is read from the file then.
  std::optional<TCommandLineAnswer> Answer;
  /// The file's choices, each overridden by the command line's of the same option.
  ui::TUserChoices Choices;
  /// What is wrong with the config file, one line each without its newline,
  /// as "cpu-gauge: FILE:LINE: what is wrong".
  std::vector<std::string> Notices;
};

/// The choices that the arguments and the config file make together. A
/// config file that is wrong never stops the gauge: its good lines hold.
TStart ReadStart(std::span<const char* const> args, const TConfigAccess& access = {});

/// Writes `answer` on `out`, or a usage error on `err`; the exit code to end with.
int GiveAnswer(const TCommandLineAnswer& answer, std::FILE* out, std::FILE* err);

/// The user's choices into `choices`, with answers and notices given where
/// the user sees them: on the standard streams, or on Windows, where a
/// window program has none unless started from a console, on the parent's
/// console or in a message box. The exit code to end with before the gauge
/// starts, or nothing when it should start.
std::optional<int> ReadUserChoices(int argc, char** argv, ui::TUserChoices& choices);

}  // namespace app
