// The command line's answers and the config file's notices on the standard streams.

#include <cstdio>

#include "app/command_line.h"

namespace app {

std::optional<int> ReadUserChoices(int argc, char** argv, ui::TUserChoices& choices) {
  const TStart start = ReadStart({argv, static_cast<std::size_t>(argc)});
  if (start.Answer) return GiveAnswer(*start.Answer, stdout, stderr);
  for (const std::string& notice : start.Notices) std::fprintf(stderr, "%s\n", notice.c_str());
  choices = start.Choices;
  return std::nullopt;
}

}  // namespace app
