#include "ui/wayland/missed_areas.h"

#include <cstddef>

#include "ui/core/rect_ops.h"

namespace ui::wayland {
namespace {

// Beyond this many missed rectangles, one box that holds them all is
// cheaper to copy than to keep track of.
constexpr std::size_t kMaxMissed = 16;

void AddMissed(std::vector<TRect>& missed, const std::vector<TRect>& changed) {
  missed.insert(missed.end(), changed.begin(), changed.end());
  if (missed.size() <= kMaxMissed) return;
  const TRect all = BoundingBox(missed);
  missed.assign(1, all);
}

}  // namespace

MissedAreas::MissedAreas(int buffers, const TRect& whole)
    : missed_(static_cast<std::size_t>(buffers), std::vector<TRect>{whole}) {}

std::vector<TRect> MissedAreas::Take(int buffer, const std::vector<TRect>& changed) {
  std::vector<TRect> areas;
  areas.swap(missed_[static_cast<std::size_t>(buffer)]);
  AddMissed(areas, changed);
  for (std::size_t other = 0; other < missed_.size(); ++other) {
    if (other != static_cast<std::size_t>(buffer)) AddMissed(missed_[other], changed);
  }
  return areas;
}

}  // namespace ui::wayland
