#pragma once
/// The picture a desktop publishes on its root window (_XROOTPMAP_ID, or
/// ESETROOT_PMAP_ID, as hsetroot, feh and nitrogen set them). Without a
/// compositor a window can lay its soft edges over the part under it, and
/// look as it would composited over the wallpaper.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "ui/core/types.h"

namespace ui::x11 {

class XConnection;

class RootPicture {
 public:
  explicit RootPicture(XConnection& connection);

  /// Whether a change of the root window's property `atom` may change the picture.
  bool Publishes(xcb_atom_t atom) const { return atom == rootAtom_ || atom == esetrootAtom_; }

  /// The published picture under `area` of the screen, as opaque 0xFFRRGGBB
  /// pixels, area.Width a row; black where the picture does not reach. Empty
  /// when nothing is published or it cannot be read.
  std::vector<std::uint32_t> Read(const TRect& area) const;

 private:
  xcb_pixmap_t PublishedPixmap() const;

  XConnection& connection_;
  xcb_atom_t rootAtom_ = XCB_ATOM_NONE;
  xcb_atom_t esetrootAtom_ = XCB_ATOM_NONE;
  bool readable_ = false;
};

}  // namespace ui::x11
