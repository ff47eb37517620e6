#include "ui/settings/kde_globals.h"

#include <charconv>
#include <cmath>

namespace ui {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

/// The group a "[Name]" line opens, as KDE nests them ("[A][B]" is B
/// inside A); a trailing "[$i]" and the like only mark the group locked.
std::string_view GroupOf(std::string_view line) {
  std::string_view group;
  while (!line.empty() && line.front() == '[') {
    const auto close = line.find(']');
    if (close == std::string_view::npos) break;
    const std::string_view part = line.substr(1, close - 1);
    if (!part.starts_with('$')) group = group.empty() ? part : std::string_view{};
    line.remove_prefix(close + 1);
  }
  return group;
}

std::optional<double> NumberOf(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  double value = 0;
  // from_chars reads the same whatever the locale; KDE writes a dot.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> KdeAnimationDurationFactor(std::string_view text) {
  if (text.size() > kKdeGlobalsMaxBytes) return std::nullopt;
  constexpr std::string_view kGroup = "KDE";
  constexpr std::string_view kKey = "AnimationDurationFactor";
  bool inGroup = false;
  std::optional<double> factor;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line =
        Trimmed(end == std::string_view::npos ? text : text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inGroup = GroupOf(line) == kGroup;
      continue;
    }
    if (!inGroup) continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = Trimmed(line.substr(0, equals));
    // "Key[$i]" locks the entry: the same setting.
    if (const auto mark = key.find("[$"); mark != std::string_view::npos) {
      key = Trimmed(key.substr(0, mark));
    }
    if (key != kKey) continue;
    factor = NumberOf(line.substr(equals + 1));
  }
  return factor;
}

}  // namespace ui
