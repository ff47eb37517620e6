// Label text through GDI at the scaled sizes a form hands it: the font is made
// again at each new size, so the glyphs are drawn at the device's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/render/image.h"
#include "ui/render/text_layout.h"

namespace {

/// The rows a text's ink spans when laid out in a box of `side` pixels.
int InkHeight(const ui::TextLayout& layout, int side) {
  ui::TImage image(side, side);
  layout.Draw(image.View(), 0, 0, nullptr,
              {0, 0, static_cast<float>(side), static_cast<float>(side)});
  int top = side;
  int bottom = -1;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if ((image.At(x, y) >> 24) == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return bottom - top + 1;
}

ui::TTextStyle LabelStyle(float size) {
  ui::TTextStyle style;
  style.Family = ui::kLookFontFamily;
  style.Size = size;
  style.Color = 0xFF000000;
  return style;
}

TEST(GdiTextScale, OneLayoutGrowsWithEachNewSize) {
  const ui::TextEngine engine;
  ui::TextLayout layout(engine);
  constexpr int kSide = 200;
  layout.Update("CPU", LabelStyle(13), kSide, kSide);
  const int once = InkHeight(layout, kSide);
  ASSERT_GT(once, 5);
  // The sizes of 150 %, 200 % and 300 %, on one layout, and back.
  for (const float scale : {1.5f, 2.0f, 3.0f, 1.0f}) {
    layout.Update("CPU", LabelStyle(13 * scale), kSide, kSide);
    const int height = InkHeight(layout, kSide);
    EXPECT_NEAR(height, once * scale, 2 * scale) << "at " << scale;
  }
}

}  // namespace
