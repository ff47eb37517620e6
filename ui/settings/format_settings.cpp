#include "ui/settings/format_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>

namespace ui {

TFormatSettings FormatSettings;

TFormatSettings FormatSettingsFromLocale() {
  TFormatSettings settings;
  const std::lconv* conventions = std::localeconv();
  if (conventions != nullptr && conventions->decimal_point != nullptr &&
      conventions->decimal_point[0] != '\0') {
    settings.DecimalSeparator = conventions->decimal_point;
  }
  return settings;
}

std::string FormatFixed(double value, int decimals, const TFormatSettings& settings) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  decimals = std::clamp(decimals, 0, 18);
  // Large enough for the longest double in fixed notation (309 digits) and 18 decimals;
  // to_chars ignores the locale, so the separator below is the only one written.
  std::array<char, 352> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) return "NaN";  // cannot happen with this buffer
  std::string text(buffer.data(), end);
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, settings.DecimalSeparator);
  }
  return text;
}

}  // namespace ui
