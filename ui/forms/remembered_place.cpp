/*
 * Reads and writes a text of window places, one line per monitor, keeps that list latest first,
 * and converts between a window's rectangle and a place on a monitor. ParseRememberedPlaces
 * rejects the whole text on any fault, so a caller gets either every place or none plus a reason.
 * FormatRememberedPlaces skips places whose monitor name a parse would refuse. WithPlaceFirst caps
 * the list at kMostPlaces, the same cap parsing enforces. PlaceOf and PlacedAt both measure
 * offsets from the work area, or from the bounds when the work area is empty, so a place taken and
 * later applied lands at the same offset.
 */
#include "ui/forms/remembered_place.h"

#include <charconv>
#include <system_error>

namespace ui {
namespace {

constexpr std::size_t kMostPlaces = 64;
// Screens larger than this do not exist; offsets beyond it are nonsense.
constexpr int kLargestSide = 1 << 16;

// Consumes the integer only on success; from_chars takes a leading minus but no plus sign or
// space, so " 5" fails, and a value beyond int sets ec.
bool ReadInt(std::string_view& text, int low, int high, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || value < low || value > high) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - begin));
  return true;
}

bool Skip(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// Refusing control characters keeps a newline out of a name, which would split its line; spaces
// pass, since the name is the whole rest of the line.
bool PlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

/// One line, "WIDTHxHEIGHT OFFSETX OFFSETY NAME".
std::optional<TRememberedPlace> ParseLine(std::string_view line) {
  TRememberedPlace place;
  // For example "1920x1080 -8 30 DP 1" gives 1920 by 1080, offsets -8 and 30, and the name "DP 1".
  if (!ReadInt(line, 1, kLargestSide, place.MonitorWidth) || !Skip(line, 'x') ||
      !ReadInt(line, 1, kLargestSide, place.MonitorHeight) || !Skip(line, ' ') ||
      !ReadInt(line, -kLargestSide, kLargestSide, place.OffsetX) || !Skip(line, ' ') ||
      !ReadInt(line, -kLargestSide, kLargestSide, place.OffsetY) || !Skip(line, ' ') ||
      !PlainName(line)) {
    return std::nullopt;
  }
  place.Monitor = std::string(line);
  return place;
}

TRememberedPlaces Failed(std::string why) { return {{}, std::move(why)}; }

}  // namespace

TRememberedPlaces ParseRememberedPlaces(std::string_view text) {
  if (text.empty()) return Failed("is empty");
  if (text.size() > kRememberedPlacesMostBytes) return Failed("is too large");
  // With a final newline guaranteed, find below always succeeds, so end is never npos when it is
  // used.
  if (text.back() != '\n') return Failed("ends in the middle of a line");
  TRememberedPlaces result;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::optional<TRememberedPlace> place = ParseLine(text.substr(0, end));
    if (!place) return Failed("has a malformed line " + std::to_string(lineNumber));
    // Checked before the push, so 64 lines pass and a 65th fails the whole text.
    if (result.Places.size() == kMostPlaces) return Failed("holds too many places");
    result.Places.push_back(*place);
    text.remove_prefix(end + 1);
  }
  return result;
}

std::string FormatRememberedPlaces(const std::vector<TRememberedPlace>& places) {
  std::string text;
  for (const TRememberedPlace& p : places) {
    if (!PlainName(p.Monitor)) continue;
    text += std::to_string(p.MonitorWidth) + 'x' + std::to_string(p.MonitorHeight) + ' ' +
            std::to_string(p.OffsetX) + ' ' + std::to_string(p.OffsetY) + ' ' + p.Monitor + '\n';
  }
  return text;
}

std::vector<TRememberedPlace> WithPlaceFirst(std::vector<TRememberedPlace> places,
                                             const TRememberedPlace& place) {
  // A place is identified by name and size, not by its offsets, so any older place of that monitor
  // is replaced.
  std::erase_if(places, [&](const TRememberedPlace& p) {
    return p.Monitor == place.Monitor && p.MonitorWidth == place.MonitorWidth &&
           p.MonitorHeight == place.MonitorHeight;
  });
  places.insert(places.begin(), place);
  // The list is latest first, so trimming drops the oldest places.
  if (places.size() > kMostPlaces) places.resize(kMostPlaces);
  return places;
}

std::optional<TRememberedPlace> PlaceOf(const TRect& window, int gripX, int gripY,
                                        const std::vector<TMonitorArea>& monitors) {
  const TMonitorArea* monitor = MonitorHolding(monitors, gripX, gripY);
  if (monitor == nullptr || !PlainName(monitor->Name)) return std::nullopt;
  const TRect& area = monitor->WorkArea.IsEmpty() ? monitor->Bounds : monitor->WorkArea;
  return TRememberedPlace{monitor->Name, monitor->Bounds.Width, monitor->Bounds.Height,
                          window.X - area.X, window.Y - area.Y};
}

const TMonitorArea* MonitorOf(const TRememberedPlace& place,
                              const std::vector<TMonitorArea>& monitors) {
  // The first monitor matching both name and size wins.
  for (const TMonitorArea& m : monitors) {
    if (m.Name == place.Monitor && m.Bounds.Width == place.MonitorWidth &&
        m.Bounds.Height == place.MonitorHeight) {
      return &m;
    }
  }
  return nullptr;
}

TRect PlacedAt(const TRememberedPlace& place, const TMonitorArea& monitor, int width, int height) {
  const TRect& area = monitor.WorkArea.IsEmpty() ? monitor.Bounds : monitor.WorkArea;
  return {area.X + place.OffsetX, area.Y + place.OffsetY, width, height};
}

}  // namespace ui
