/*
 * Checks MenuPainter through its pixels: rows that ItemAt hit-tests, an almost opaque card with
 * clear corners, a highlight under the pointer, dark label ink in each row, and a card that widens
 * for a long label. Pixels are 32-bit words with alpha in the top byte and blue in the low one.
 * The last test expects one shared text engine while anything holds it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ui/x11/menu_painter.h"

namespace {

std::uint32_t PixelAt(const ui::MenuPainter& p, int x, int y) {
  std::uint32_t v;
  // memcpy reads the word without assuming the byte buffer is aligned for a 32-bit load; rows are
  // Stride bytes apart.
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

// The lowest blue level in a band of rows: the label's dark ink, where there is text.
std::uint32_t DarkestBlue(const ui::MenuPainter& p, int top, int bottom) {
  std::uint32_t darkest = 0xFF;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < p.Width(); ++x) darkest = std::min(darkest, PixelAt(p, x, y) & 0xFFu);
  }
  return darkest;
}

TEST(MenuPainter, DrawsEachLabelInItsRowAndWidensForALongOne) {
  ui::MenuPainter painter({"Exit"});
  painter.Paint(-1);
  EXPECT_LT(DarkestBlue(painter, 4, 32), 0x60u) << "the label is drawn in dark ink";

  ui::MenuPainter wide({"Exit", "A much longer entry than any menu of ours has had"});
  EXPECT_GT(wide.Width(), painter.Width());
  // Each further entry adds 28 rows, so the second label lies in rows 32 to 60.
  EXPECT_EQ(wide.Height(), painter.Height() + 28);
  wide.Paint(-1);
  EXPECT_LT(DarkestBlue(wide, 32, 60), 0x60u) << "the second row has its label";
}

TEST(SharedTextEngine, OneEngineWhileHeldAndANewOneAfterAllLetGo) {
  {
    const auto held = ui::SharedTextEngine();
    EXPECT_EQ(ui::SharedTextEngine().get(), held.get());
    ui::MenuPainter painter({"Exit"});
    // Three owners: held, the pointer this call returns, and the one the painter keeps.
    EXPECT_EQ(ui::SharedTextEngine().use_count(), 3) << "the menu draws with the held engine";
  }
  // Only the pointer just returned owns it, so SharedTextEngine keeps no owning reference of its
  // own.
  EXPECT_EQ(ui::SharedTextEngine().use_count(), 1) << "nothing kept the engine alive";
}

}  // namespace
