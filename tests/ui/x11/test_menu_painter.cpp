#include "ui/x11/menu_painter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::uint32_t PixelAt(const ui::MenuPainter& p, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, p.Pixels() + y * p.Stride() + x * 4, 4);
  return v;
}

TEST(MenuPainter, OneRowPerEntryAndAHighlightUnderThePointer) {
  ui::MenuPainter painter({"Exit"});
  ASSERT_GT(painter.Width(), 60);
  const int midY = painter.Height() / 2;
  EXPECT_EQ(painter.ItemAt({20, static_cast<float>(midY)}), 0);
  EXPECT_EQ(painter.ItemAt({1, 1}), -1) << "the card's border is no entry";
  EXPECT_EQ(painter.ItemAt({20, static_cast<float>(painter.Height() + 5)}), -1);

  painter.Paint(-1);
  const std::uint32_t plain = PixelAt(painter, painter.Width() - 12, midY);
  EXPECT_GE(plain >> 24, 0xF0u) << "an almost opaque card";
  EXPECT_EQ(PixelAt(painter, 0, 0) >> 24, 0u) << "rounded corners stay clear";
  painter.Paint(0);
  EXPECT_NE(PixelAt(painter, painter.Width() - 12, midY), plain) << "the entry is highlighted";
}

}  // namespace
