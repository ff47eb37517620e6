#include "app/command_line.h"

#include <string_view>

#include "version.h"

namespace app {
namespace {

// The usage-error code of GNU tools.
constexpr int kUsageError = 2;

#define CPU_GAUGE_USAGE \
  CPU_GAUGE_NAME " [--remember-position] [--motion=reduced|full] | --help | --version"

constexpr std::string_view kHelp =
    "Usage: " CPU_GAUGE_USAGE
    "\n"
    "Shows the processor's load and clock rate in a see-through window that\n"
#ifdef _WIN32
    "floats above the others.\n"
#else
    "floats above the others on an X11 or Wayland desktop.\n"
#endif
    "\n"
    "Drag the gauge by its disc with the left or middle button; a right click\n"
    "on the disc opens a menu whose entry \"Exit\" ends it.\n"
    "\n"
    "  --remember-position  start where the gauge was last dragged to, when that\n"
    "                       monitor is there, and go back to it when it returns;\n"
#ifdef _WIN32
    "                       kept in %LOCALAPPDATA%\\cpu-gauge\\position\n"
#else
    "                       kept in $XDG_STATE_HOME/cpu-gauge/position\n"
#endif
    "  --motion=reduced     a still glow, whatever the desktop asks for\n"
    "  --motion=full        a pulsing glow, whatever the desktop asks for\n"
    "  --help               show this text and exit\n"
    "  --version            show the name and version and exit\n"
    "\n"
    "Exit status: 0 after a normal end, 1 after an error at start-up,\n"
#ifdef _WIN32
    "2 for a wrong argument.\n";
#else
    "2 for a wrong argument. See cpu-gauge(1).\n";
#endif

TCommandLineAnswer UsageError(std::string_view wrong) {
  return {kUsageError,
          CPU_GAUGE_NAME ": unexpected argument '" + std::string(wrong) +
              "'; usage: " CPU_GAUGE_USAGE "\n",
          true};
}

/// Takes one of the gauge's options into `choices`; false for anything
/// else, and for an option given twice, which is more likely a slip than a wish.
bool TakeOption(std::string_view arg, ui::TUserChoices& choices) {
  if (arg == "--remember-position" && !choices.RememberPosition) {
    choices.RememberPosition = true;
    return true;
  }
  if ((arg == "--motion=reduced" || arg == "--motion=full") && !choices.ReducedMotion) {
    choices.ReducedMotion = arg == "--motion=reduced";
    return true;
  }
  return false;
}

}  // namespace

std::optional<TCommandLineAnswer> AnswerCommandLine(std::span<const char* const> args,
                                                    ui::TUserChoices& choices) {
  if (args.size() <= 1) return std::nullopt;
  const std::string_view first = args[1];
  if (first == "--help" || first == "--version") {
    if (args.size() > 2) return UsageError(args[2]);
    if (first == "--help") return TCommandLineAnswer{0, std::string(kHelp)};
    return TCommandLineAnswer{0, CPU_GAUGE_NAME " " CPU_GAUGE_VERSION "\n"};
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!TakeOption(args[i], choices)) return UsageError(args[i]);
  }
  return std::nullopt;
}

std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err, ui::TUserChoices& choices) {
  const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(args, choices);
  if (!answer) return std::nullopt;
  if (answer->Error) {
    std::fputs(answer->Text.c_str(), err);
    return answer->ExitCode;
  }
  std::fwrite(answer->Text.data(), 1, answer->Text.size(), out);
  // An answer that could not be written (a full disk, a closed pipe) is a
  // failure, not a silent success.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write the answer\n", CPU_GAUGE_NAME);
    return 1;
  }
  return answer->ExitCode;
}

}  // namespace app
