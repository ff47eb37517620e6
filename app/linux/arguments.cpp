// The command line's answers on the standard streams.

#include <cstdio>

#include "app/command_line.h"

namespace app {

std::optional<int> AnswerArguments(int argc, char** argv, ui::TUserChoices& choices) {
  return HandleCommandLine({argv, static_cast<std::size_t>(argc)}, stdout, stderr, choices);
}

}  // namespace app
