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
    "floats above the others on an X11 desktop.\n"
    "\n"
    "Drag the gauge by its disc with the left or middle button; a right click\n"
    "on the disc opens a menu whose entry \"Exit\" ends it.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the name and version and exit\n"
    "\n"
    "Exit status: 0 after a normal end, 1 after an error at start-up,\n"
    "2 for a wrong argument. See cpu-gauge(1).\n";

// Writes an answer; one that could not be written (a full disk, a closed
// pipe) is a failure, not a silent success.
int Answer(std::string_view text, std::FILE* out, std::FILE* err) {
  std::fwrite(text.data(), 1, text.size(), out);
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write the answer\n", CPU_GAUGE_NAME);
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err) {
  if (args.size() <= 1) return std::nullopt;
  const std::string_view first = args[1];
  if (args.size() == 2 && first == "--help") return Answer(kHelp, out, err);
  if (args.size() == 2 && first == "--version") {
    return Answer(CPU_GAUGE_NAME " " CPU_GAUGE_VERSION "\n", out, err);
  }
  const std::string_view wrong = first == "--help" || first == "--version" ? args[2] : first;
  std::fprintf(err, "%s: unexpected argument '%.*s'; usage: %s [--help | --version]\n",
               CPU_GAUGE_NAME, static_cast<int>(wrong.size()), wrong.data(), CPU_GAUGE_NAME);
  return kUsageError;
}

}  // namespace app
