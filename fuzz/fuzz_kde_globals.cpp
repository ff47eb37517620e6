// libFuzzer target for the kdeglobals reader: the user's file may hold
// anything, so no input may crash it or make it read out of bounds, and any
// factor it finds is a finite number of at least 0.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/settings/kde_globals.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's length, so any read past it is seen.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto factor = ui::KdeAnimationDurationFactor(std::string_view(text));
  if (factor) Check(std::isfinite(*factor) && *factor >= 0);
  // The same text after a group of its own that sets the factor: the
  // input's own entries, if any, come later and so hold.
  const std::string after = "[KDE]\nAnimationDurationFactor=7\n" + text;
  const auto later = ui::KdeAnimationDurationFactor(std::string_view(after));
  if (factor && after.size() <= ui::kKdeGlobalsMaxBytes) Check(later == factor);
  return 0;
}
