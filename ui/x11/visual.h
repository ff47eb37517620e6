#pragma once
/// The visual a window is made with: 32-bit ARGB when the server offers it
/// (per-pixel alpha under a compositor), else the screen's own.

#include <xcb/xcb.h>

#include <cstdint>

namespace ui::x11 {

struct VisualChoice {
  xcb_visualid_t Visual = 0;
  std::uint8_t Depth = 0;
  /// Whether the top byte of a pixel is alpha that a compositor honours.
  bool HasAlpha = false;
};

/// A TrueColor visual whose pixels are stored as 32 bits in 0xAARRGGBB order
/// (depth 32 with alpha, else the root visual at depth 24). Throws
/// std::runtime_error when neither fits, since our images cannot be shown then.
VisualChoice ChooseVisual(xcb_connection_t* connection, const xcb_screen_t& screen);

/// Whether images of the root window's depth come as 32-bit 0x..RRGGBB
/// pixels in this machine's byte order, so they can be read as they are.
bool RootImagesAreNativeRgb32(xcb_connection_t* connection, const xcb_screen_t& screen);

}  // namespace ui::x11
