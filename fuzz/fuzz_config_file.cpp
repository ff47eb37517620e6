// libFuzzer target for the config file's parser: the user's file may hold
// anything, so no input may crash it or make it read out of bounds; every
// notice is one line of printable text; every setting it keeps is one the
// file may hold, with a value its option takes; and a line added at the end
// holds over what came before.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/config_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckConfig(std::string_view text, const app::TConfig& config) {
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') + 1);
  // Ten wrong lines and a count of the rest.
  Check(config.Problems.size() <= 11);
  for (const app::TConfigProblem& problem : config.Problems) {
    Check(problem.Line >= 0 && problem.Line <= lines);
    Check(!problem.What.empty());
    for (const char c : problem.What) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  }
  for (const app::TSetting& setting : config.Settings) {
    Check(setting.Option != nullptr && !setting.Option->CommandLineOnly);
    const app::TOption& option = *setting.Option;
    if (option.Kind == app::TValueKind::Word) {
      Check(app::ParseOptionValue(option, setting.Value.Word).Error.empty());
    }
    if (option.Kind == app::TValueKind::Decimal) {
      Check(setting.Value.Number >= option.Least && setting.Value.Number <= option.Most);
    }
  }
  if (text.size() > app::kConfigMostBytes || text.find('\0') != std::string_view::npos) {
    Check(config.Settings.empty() && config.Problems.size() == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's length, so any read past it is seen.
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckConfig(text, app::ParseConfig(text));

  const std::string after = text + "\nmotion=full\n";
  const app::TConfig later = app::ParseConfig(after);
  CheckConfig(after, later);
  if (after.size() <= app::kConfigMostBytes && text.find('\0') == std::string::npos) {
    Check(!later.Settings.empty() && later.Settings.back().Option->Name == "motion" &&
          later.Settings.back().Value.Word == "full");
  }
  return 0;
}
