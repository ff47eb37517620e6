// libFuzzer target for the X settings property parser: another program writes
// the property, so no input may crash it or make it read out of bounds, and
// one larger than any manager writes says nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ui/settings/xsettings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's length, so any read past it is seen.
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::span<const std::uint8_t> property(bytes);
  const auto animations = ui::XSettingsInteger(property, ui::kEnableAnimationsSetting);
  if (size > ui::kXSettingsMaxBytes) Check(!animations);
  // Other names walk the same settings and stop at other places.
  (void)ui::XSettingsInteger(property, "");
  (void)ui::XSettingsInteger(property, "Net/ThemeName");
  return 0;
}
