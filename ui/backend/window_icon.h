#pragma once
/// A window's icon as the program hands it to the window system: one or more
/// pictures of it, each at its own size, for the taskbar and the switcher.

#include <cstdint>
#include <vector>

namespace ui {

/// Width x Height pixels, row-major, native-endian 0xAARRGGBB, premultiplied
/// as everything drawn by ui/render is.
struct TIconImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
};

/// The icon's pictures, smallest first; none gives the window no icon of its own.
using TWindowIcon = std::vector<TIconImage>;

}  // namespace ui
