/*
 * Keeps a copy of the desktop picture under a window's bounds, or none while its alpha shows.
 */
#include "ui/x11/window_underlay.h"

namespace ui::x11 {

const std::uint32_t* DesktopUnderlay::Read(const TRect& bounds, bool alphaShown) {
  area_ = bounds;
  if (alphaShown) {
    pixels_ = {};
  } else {
    pixels_ = picture_.Read(bounds);
  }
  return pixels_.empty() ? nullptr : pixels_.data();
}

}  // namespace ui::x11
