#pragma once
/// The program's icon: a small picture of the gauge (glow, ring and cyan disc),
/// drawn at any size for the window's icon property and the desktop's icon theme.

#include <cstdint>
#include <vector>

namespace ui {

/// The sizes a window offers the taskbar, smallest first.
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64};

/// size x size pixels, row-major, native-endian 0xAARRGGBB, premultiplied.
std::vector<std::uint32_t> DrawAppIcon(int size);

/// The same pixel with straight alpha, as icon properties carry them.
std::uint32_t Unpremultiplied(std::uint32_t premultiplied);

}  // namespace ui
