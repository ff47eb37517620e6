#pragma once
/// The program's icon: a small picture of the gauge (glow, ring and cyan disc),
/// drawn at any size for the window's icon and the desktop's icon theme.

#include <cstdint>
#include <vector>

#include "ui/backend/window_icon.h"

namespace gauge {

/// The sizes the window offers the taskbar, smallest first.
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64};

/// size x size pixels, row-major, native-endian 0xAARRGGBB, premultiplied.
std::vector<std::uint32_t> DrawAppIcon(int size);

/// The icon at each of kAppIconSizes, as a form hands it to its window.
ui::TWindowIcon AppIcon();

}  // namespace gauge
