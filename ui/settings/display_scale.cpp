/*
 * Turns each scale source's raw value into a scale relative to 96 DPI. Every path ends in InRange,
 * which gives nothing for a non-finite scale or one outside 0.5 to 8, so the caller can move on to
 * the next source.
 */
#include "ui/settings/display_scale.h"

#include <charconv>
#include <cmath>

namespace ui {
namespace {

std::optional<double> InRange(double scale) {
  // 24 DPI gives 0.25 and is refused; 768 DPI gives exactly 8 and is kept.
  if (!std::isfinite(scale) || scale < kMinDesktopScale || scale > kMaxDesktopScale) {
    return std::nullopt;
  }
  return scale;
}

std::string_view Trimmed(std::string_view text) {
  // Carriage returns are stripped too, so CR LF lines read like LF lines.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal, read the same in every locale.
std::optional<double> Decimal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The whole text must be consumed: "192x" or "1e2" fails. Leading blanks would also fail, hence
  // the trimming before this call.
  const auto [last, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || last != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ScaleFromDpi(double dpi) { return InRange(dpi / kBaseDpi); }

std::optional<double> ScaleFromXSettingsDpi(std::int32_t value) {
  // -1 and 0 give nothing; 196608 is 192 DPI, a scale of 2.
  if (value <= 0) return std::nullopt;
  return ScaleFromDpi(value / 1024.0);
}

std::optional<double> ScaleFromXResources(std::string_view resources) {
  std::optional<double> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::optional<double> dpi = Decimal(Trimmed(line.substr(colon + 1)));
    // A later malformed Xft.dpi line clears an earlier good one: "Xft.dpi: 144" then "Xft.dpi:
    // abc" gives nothing.
    found = dpi ? ScaleFromDpi(*dpi) : std::nullopt;
  }
  return found;
}

// 180 gives 1.5; 0 gives 0 and is refused.
std::optional<double> ScaleFromFractional120(std::uint32_t value) { return InRange(value / 120.0); }

}  // namespace ui
