#include "app/command_line.h"

#include <string_view>

#include "version.h"

namespace app {
namespace {

// The usage-error code of GNU tools.
constexpr int kUsageError = 2;

constexpr std::string_view kHelp =
    "Usage: " CPU_GAUGE_NAME
    " [--help | --version]\n"
    "Shows the processor's load and clock rate in a see-through window that\n"
#ifdef _WIN32
    "floats above the others.\n"
#else
    "floats above the others on an X11 desktop.\n"
#endif
    "\n"
    "Drag the gauge by its disc with the left or middle button; a right click\n"
    "on the disc opens a menu whose entry \"Exit\" ends it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the name and version and exit\n"
    "\n"
    "Exit status: 0 after a normal end, 1 after an error at start-up,\n"
#ifdef _WIN32
    "2 for a wrong argument.\n";
#else
    "2 for a wrong argument. See cpu-gauge(1).\n";
#endif

}  // namespace

std::optional<TCommandLineAnswer> AnswerCommandLine(std::span<const char* const> args) {
  if (args.size() <= 1) return std::nullopt;
  const std::string_view first = args[1];
  if (args.size() == 2 && first == "--help") return TCommandLineAnswer{0, std::string(kHelp)};
  if (args.size() == 2 && first == "--version") {
    return TCommandLineAnswer{0, CPU_GAUGE_NAME " " CPU_GAUGE_VERSION "\n"};
  }
  const std::string_view wrong = first == "--help" || first == "--version" ? args[2] : first;
  return TCommandLineAnswer{kUsageError,
                            CPU_GAUGE_NAME ": unexpected argument '" + std::string(wrong) +
                                "'; usage: " CPU_GAUGE_NAME " [--help | --version]\n",
                            true};
}

std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err) {
  const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(args);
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
