#pragma once
/// What lies under a window's soft edges where no compositor blends them:
/// the desktop's published picture, which every presented pixel is laid
/// over, so that they look as they do composited.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "ui/core/types.h"
#include "ui/x11/root_picture.h"

namespace ui::x11 {

class XConnection;

class DesktopUnderlay {
 public:
  explicit DesktopUnderlay(XConnection& connection) : picture_(connection) {}

  /// Reads the picture under `bounds` again, or lets it go where something
  /// shows the window's alpha. The pixels to lay the window over (the
  /// window's size), or null where there are none.
  const std::uint32_t* Read(const TRect& bounds, bool alphaShown);
  /// Whether the window is laid over a picture now.
  bool Laid() const { return !pixels_.empty(); }
  /// Whether a window laid over the picture has moved off the part it read.
  bool MovedOff(const TRect& bounds) const {
    return Laid() && (bounds.X != area_.X || bounds.Y != area_.Y);
  }
  /// Whether a change of the root's property `atom` changes the picture.
  bool Publishes(xcb_atom_t atom) const { return picture_.Publishes(atom); }

 private:
  RootPicture picture_;
  std::vector<std::uint32_t> pixels_;
  TRect area_;
};

}  // namespace ui::x11
