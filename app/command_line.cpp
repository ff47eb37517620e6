/*
 * Turns the arguments and the config file into the gauge's starting choices. ParseCommandLine
 * reads each argument against the option table. It gives either an answer that ends the program
 * (--help, --version, or a usage error with exit code 2) or the settings in their order plus any
 * file named by --config. ReadStart stops at an answer before touching any file; otherwise it
 * reads the named or usual file, turns its problems into notices and applies the file's settings
 * before the command line's, so the command line's win. GiveAnswer writes an answer out and
 * returns the exit code to end with.
 */
#include "app/command_line.h"

#include <string_view>

#include "version.h"

namespace app {
namespace {

// The usage-error code of GNU tools.
constexpr int kUsageError = 2;

constexpr std::string_view kAbout =
    "Shows the processor's load and clock rate in a see-through window that\n"
#ifdef _WIN32
    "floats above the others.\n"
#else
    "floats above the others on an X11 or Wayland desktop.\n"
#endif
    "\n"
    "Drag the gauge by its disc with the left or middle button; a right click\n"
    "on the disc opens a menu whose entry \"Exit\" ends it.\n"
    "\n";

constexpr std::string_view kConfigFileHelp =
#ifdef _WIN32
    " can also be given in\n"
    "%APPDATA%\\cpu-gauge\\config, one a line, without its leading dashes; the\n"
    "command line overrides the file:\n"
#else
    " can also be given in\n"
    "$XDG_CONFIG_HOME/cpu-gauge/config (~/.config/cpu-gauge/config by default),\n"
    "one a line, without its leading dashes; the command line overrides the file:\n"
#endif
    "    remember-position\n"
    "    motion=reduced\n"
    "    scale=1.25\n"
    "\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 after a normal end, 1 after an error at start-up,\n"
#ifdef _WIN32
    "2 for a wrong argument.\n";
#else
    "2 for a wrong argument. See cpu-gauge(1).\n";
#endif

std::string Usage(std::span<const TOption> options) {
  return CPU_GAUGE_NAME " " + UsageOptions(options);
}

// The options' help lines are followed by one sentence naming the command-line-only options, which
// kConfigFileHelp finishes: with --config, --help and --version it reads "Every option but
// --config, --help and --version can also be given in ...".
std::string Help(std::span<const TOption> options) {
  std::string help = "Usage: " + Usage(options) + "\n" + std::string(kAbout);
  std::vector<std::string> onlyHere;
  for (const TOption& option : options) {
    help += option.Help;
    if (option.CommandLineOnly) onlyHere.push_back("--" + std::string(option.Name));
  }
  help += "\nEvery option";
  for (std::size_t i = 0; i < onlyHere.size(); ++i) {
    help += (i == 0 ? " but " : i + 1 == onlyHere.size() ? " and " : ", ") + onlyHere[i];
  }
  return help + std::string(kConfigFileHelp) + std::string(kExitStatus);
}

TCommandLine UsageError(std::string_view what, std::span<const TOption> options) {
  return {TCommandLineAnswer{
              kUsageError,
              CPU_GAUGE_NAME ": " + std::string(what) + "; usage: " + Usage(options) + "\n", true},
          {},
          {}};
}

TCommandLine Unexpected(std::string_view arg, std::span<const TOption> options) {
  return UsageError("unexpected argument " + Quoted(arg), options);
}

std::string ConfigNotice(std::string_view file, int line, std::string_view what) {
  std::string notice = CPU_GAUGE_NAME ": ";
  notice.append(file);
  if (line > 0) notice.append(":").append(std::to_string(line));
  return notice.append(": ").append(what);
}

}  // namespace

TCommandLine ParseCommandLine(std::span<const char* const> args, std::span<const TOption> options) {
  TCommandLine result;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--")) return Unexpected(arg, options);
    const std::size_t equals = arg.find('=');
    // Without '=', equals is npos and npos - 2 still reaches past the end, so the name runs to the
    // end of the argument; "--scale=2" gives "scale", and "--=2" gives an empty name that no
    // option has.
    const TOption* option = FindOption(options, arg.substr(2, equals - 2));
    if (option == nullptr) return Unexpected(arg, options);
    std::optional<std::string_view> value;
    // An attached value is taken as written, even an empty one, so "--scale=" fails in
    // ParseOptionValue; a separate value takes the next argument whatever it is, so "--scale
    // --help" reads "--help" as the scale.
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (option->Kind != TValueKind::None && i + 1 < args.size()) {
      // As getopt takes it: "--config FILE" is "--config=FILE".
      value = args[++i];
    }
    const TParsedValue parsed = ParseOptionValue(*option, value);
    // The parse errors begin with the bare option name, so the "--" makes them read as typed:
    // "--help takes no value".
    if (!parsed.Error.empty()) return UsageError("--" + parsed.Error, options);
    if (option->Answers) {
      // An answer stands alone: with anything else beside it, one of the two was a slip.
      if (i != 1) return Unexpected(arg, options);
      if (args.size() > 2) return Unexpected(args[2], options);
      if (option->Name == "help") result.Answer = TCommandLineAnswer{0, Help(options)};
      if (option->Name == "version") {
        result.Answer = TCommandLineAnswer{0, CPU_GAUGE_NAME " " CPU_GAUGE_VERSION "\n"};
      }
      return result;
    }
    // Twice on one command line is more likely a slip than a wish.
    for (const TSetting& earlier : result.Settings) {
      if (earlier.Option == option) {
        return UsageError("--" + std::string(option->Name) + " is given twice", options);
      }
    }
    // --config has no Apply, so its entry in Settings changes no choice; it is kept there so that
    // the check above also catches a second --config.
    if (option->Name == "config") result.ConfigFile = parsed.Value.Text;
    result.Settings.push_back({option, parsed.Value});
  }
  return result;
}

TStart ReadStart(std::span<const char* const> args, const TConfigAccess& access) {
  TCommandLine commandLine = ParseCommandLine(args);
  TStart start;
  if (commandLine.Answer) {
    start.Answer = std::move(commandLine.Answer);
    return start;
  }
  const bool named = commandLine.ConfigFile.has_value();
  const std::optional<std::string> file = named ? commandLine.ConfigFile : access.DefaultFile();
  if (file) {
    const TConfigText text = access.Read(*file);
    if (!text.Error.empty()) {
      // The usual file is there only for those who want it; one named on
      // the command line was meant to be there.
      if (named || !text.Missing) start.Notices.push_back(ConfigNotice(*file, 0, text.Error));
    } else {
      // Bytes may hold one byte beyond kConfigMostBytes, which is how ParseConfig tells a file
      // that is too large.
      const TConfig config = ParseConfig(text.Bytes);
      for (const TConfigProblem& problem : config.Problems) {
        start.Notices.push_back(ConfigNotice(*file, problem.Line, problem.What));
      }
      ApplySettings(config.Settings, start.Choices);
    }
  }
  // After the file's settings, so that an option given in both places ends with the command line's
  // value.
  ApplySettings(commandLine.Settings, start.Choices);
  return start;
}

int GiveAnswer(const TCommandLineAnswer& answer, std::FILE* out, std::FILE* err) {
  // A usage error goes to err with its own exit code; an answer that was asked for goes to out,
  // and turns into exit code 1 only when it cannot be written.
  if (answer.Error) {
    std::fputs(answer.Text.c_str(), err);
    return answer.ExitCode;
  }
  std::fwrite(answer.Text.data(), 1, answer.Text.size(), out);
  // An answer that could not be written (a full disk, a closed pipe) is a
  // failure, not a silent success.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write the answer\n", CPU_GAUGE_NAME);
    return 1;
  }
  return answer.ExitCode;
}

}  // namespace app
