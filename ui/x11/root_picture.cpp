/*
 * Reads the wallpaper pixmap that a desktop names on its root window, and copies the part under a
 * screen area into opaque 32-bit pixels. The constructor fixes the two property atoms and checks
 * once whether root-depth images can be read as they are; if they cannot, Read gives up at once.
 * Each Read looks the pixmap up again, checks its depth and size, fetches only the overlap with
 * the asked area and leaves the rest black.
 */
#include "ui/x11/root_picture.h"

#include <algorithm>
#include <cstring>

#include "ui/core/rect_ops.h"
#include "ui/x11/connection.h"
#include "ui/x11/visual.h"

namespace ui::x11 {

RootPicture::RootPicture(XConnection& connection)
    : connection_(connection),
      rootAtom_(connection.Atoms().RootPixmap),
      esetrootAtom_(connection.Atoms().EsetrootPixmap),
      readable_(RootImagesAreNativeRgb32(connection.Get(), *connection.Screen())) {}

xcb_pixmap_t RootPicture::PublishedPixmap() const {
  xcb_connection_t* c = connection_.Get();
  // The root pixmap atom is tried first, then the Esetroot one. An atom the server lacks, a
  // property of the wrong shape, or one that names no pixmap moves on to the next.
  for (xcb_atom_t atom : {rootAtom_, esetrootAtom_}) {
    if (atom == XCB_ATOM_NONE) continue;
    auto reply = GetReply<xcb_get_property_reply_t>(
        c, xcb_get_property_reply,
        xcb_get_property(c, 0, connection_.Root(), atom, XCB_ATOM_PIXMAP, 0, 1));
    // Only a single 32-bit item of 4 bytes is taken as a pixmap id.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) continue;
    xcb_pixmap_t pixmap;
    std::memcpy(&pixmap, xcb_get_property_value(reply.get()), sizeof pixmap);
    if (pixmap != XCB_NONE) return pixmap;
  }
  return XCB_NONE;
}

std::vector<std::uint32_t> RootPicture::Read(const TRect& area) const {
  if (!readable_ || area.IsEmpty()) return {};
  const xcb_pixmap_t pixmap = PublishedPixmap();
  if (pixmap == XCB_NONE) return {};
  xcb_connection_t* c = connection_.Get();
  // The pixmap may be gone, or smaller than the screen (a tile).
  auto geometry =
      GetReply<xcb_get_geometry_reply_t>(c, xcb_get_geometry_reply, xcb_get_geometry(c, pixmap));
  // A pixmap of another depth would not have the pixel layout that readable_ was checked for.
  if (!geometry || geometry->depth != connection_.Screen()->root_depth) return {};
  // Example: area 100x50 at (1900,0) over a 1920x1080 pixmap gives inside 20x50 at (1900,0); the
  // other 80 columns stay black.
  const TRect inside = Intersection(area, {0, 0, geometry->width, geometry->height});
  // The picture is filled with opaque black first, so every pixel the pixmap does not cover is
  // already set.
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(area.Width) * area.Height,
                                     0xFF000000u);
  if (inside.IsEmpty()) return picture;
  auto image = GetReply<xcb_get_image_reply_t>(
      c, xcb_get_image_reply,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(inside.X),
                    static_cast<std::int16_t>(inside.Y), static_cast<std::uint16_t>(inside.Width),
                    static_cast<std::uint16_t>(inside.Height), ~0u));
  if (!image) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(inside.Width) * 4;
  // readable_ guarantees 32 bits a pixel, so each row is Width*4 bytes with no padding. A shorter
  // reply is refused rather than read past its end.
  if (static_cast<std::size_t>(xcb_get_image_data_length(image.get())) < rowBytes * inside.Height) {
    return {};
  }
  const std::uint8_t* data = xcb_get_image_data(image.get());
  for (int y = 0; y < inside.Height; ++y) {
    // Row y of inside lands at row inside.Y - area.Y + y of the picture, inside.X - area.X columns
    // in; in the example above, that is column 0.
    std::uint32_t* out = picture.data() +
                         static_cast<std::size_t>(inside.Y - area.Y + y) * area.Width +
                         (inside.X - area.X);
    std::memcpy(out, data + y * rowBytes, rowBytes);
    // A depth-24 pixel's top byte is padding: the picture is opaque.
    for (int x = 0; x < inside.Width; ++x) out[x] |= 0xFF000000u;
  }
  return picture;
}

}  // namespace ui::x11
