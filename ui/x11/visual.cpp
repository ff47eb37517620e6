/*
 * Picks an X visual that the program's 0xAARRGGBB images fit, and tells whether root-window images
 * fit the same layout. Both rest on two checks: the server's pixmap formats store the depth in 32
 * bits, and the screen lists a TrueColor visual of that depth with red, green and blue masks at
 * 0xRRGGBB places. ChooseVisual prefers any such depth-32 visual, then the root visual at depth
 * 24, and throws otherwise. RootImagesAreNativeRgb32 also requires the server's image byte order
 * to match this machine's.
 */
#include "ui/x11/visual.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace ui::x11 {

namespace {

// Only these exact masks pass; a TrueColor visual with its channels in another order is passed
// over.
bool IsRgb888(const xcb_visualtype_t& visual) {
  return visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && visual.red_mask == 0xFF0000 &&
         visual.green_mask == 0x00FF00 && visual.blue_mask == 0x0000FF;
}

/// Whether pixels of `depth` take 32 bits each in images the server accepts.
bool StoresDepthIn32Bits(xcb_connection_t* connection, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup);
  for (; it.rem; xcb_format_next(&it)) {
    // The first format listed for the depth decides; a depth with no format gives false.
    if (it.data->depth == depth) return it.data->bits_per_pixel == 32;
  }
  return false;
}

const xcb_visualtype_t* FindVisual(const xcb_screen_t& screen, std::uint8_t depth,
                                   xcb_visualid_t wanted) {
  xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(&screen);
  for (; depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != depth) continue;
    xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
    for (; visuals.rem; xcb_visualtype_next(&visuals)) {
      if (!IsRgb888(*visuals.data)) continue;
      // With XCB_NONE the first matching visual of the depth is taken; otherwise only the named
      // visual, and only if its masks pass.
      if (wanted == XCB_NONE || visuals.data->visual_id == wanted) return visuals.data;
    }
  }
  return nullptr;
}

}  // namespace

VisualChoice ChooseVisual(xcb_connection_t* connection, const xcb_screen_t& screen) {
  if (StoresDepthIn32Bits(connection, 32)) {
    if (const xcb_visualtype_t* argb = FindVisual(screen, 32, XCB_NONE)) {
      return {argb->visual_id, 32, true};
    }
  }
  // Without an ARGB visual the window's shape is the only transparency left.
  if (screen.root_depth == 24 && StoresDepthIn32Bits(connection, 24) &&
      FindVisual(screen, 24, screen.root_visual)) {
    return {screen.root_visual, 24, false};
  }
  throw std::runtime_error(
      "the X display offers no 32-bit or 24-bit TrueColor visual (root depth " +
      std::to_string(screen.root_depth) + ")");
}

bool RootImagesAreNativeRgb32(xcb_connection_t* connection, const xcb_screen_t& screen) {
  const bool serverLittle =
      xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  // Without a matching byte order, the bytes of a 32-bit pixel would arrive reversed and could not
  // be copied as they are.
  return serverLittle == (std::endian::native == std::endian::little) &&
         StoresDepthIn32Bits(connection, screen.root_depth) &&
         FindVisual(screen, screen.root_depth, screen.root_visual) != nullptr;
}

}  // namespace ui::x11
