// The context menu's card as every window system shows it: its size, its
// round corners, its border, the hovered row, and where its labels go.

#include <gtest/gtest.h>

#include <string>

#include "ui/render/menu_metrics.h"
#include "ui/render/menu_painter.h"

namespace ui {
namespace {

// The card's own fill; the border and hovered colours below are translucent layers already laid
// over it, so each is the exact colour a finished pixel should show.
constexpr TPixel kCard = Premultiply(0xFFFBFBFB);
constexpr TPixel kBorder = Over(Premultiply(0x38000000), kCard);
constexpr TPixel kHovered = Over(Premultiply(0x291C87EB), kCard);

TEST(MenuPainter, OneRowPerEntryOnACardOfTheSmallestWidth) {
  const MenuPainter painter({"Exit"});
  EXPECT_EQ(painter.Width(), kMenuMinimumWidth);
  EXPECT_EQ(painter.Height(), MenuHeight(1));
  // Two identical labels still give two rows: each entry adds exactly one row height, and
  // duplicates are not merged.
  EXPECT_EQ(MenuPainter({"Exit", "Exit"}).Height(), MenuHeight(1) + kMenuRowHeight);

  const float middle = static_cast<float>(painter.Height()) / 2;
  EXPECT_EQ(painter.ItemAt({20, middle}), 0);
  EXPECT_EQ(painter.ItemAt({static_cast<float>(painter.Width()) - 5, middle}), 0);
  // ItemAt answers -1 for any point off an entry: the padding at x = 1, above the first row, below
  // the card and left of it.
  EXPECT_EQ(painter.ItemAt({1, middle}), -1) << "the card's edge is no entry";
  EXPECT_EQ(painter.ItemAt({20, 1}), -1);
  EXPECT_EQ(painter.ItemAt({20, static_cast<float>(painter.Height()) + 5}), -1);
  EXPECT_EQ(painter.ItemAt({-3, middle}), -1);
}

// `highlighted` is the row index passed to Paint, -1 for none; an `expected` of 0 is a wholly
// transparent pixel.
struct PixelCase {
  const char* what;
  int x;
  int y;
  int highlighted;
  TPixel expected;
};

class MenuCardPixels : public testing::TestWithParam<PixelCase> {};

// A 132 x 36 card with "Exit" in its one row; every point below lies off the label's ink.
TEST_P(MenuCardPixels, HoldsItsColourAtEachPartOfTheCard) {
  const PixelCase c = GetParam();
  // Each case paints a fresh painter, so no earlier highlight can linger in its image.
  MenuPainter painter({"Exit"});
  painter.Paint(c.highlighted);
  EXPECT_EQ(painter.Image().At(c.x, c.y), c.expected) << c.what;
}

// On the 132 x 36 card, 131 and 35 are the last column and row, and 66 and 18 lie halfway along
// its width and height.
INSTANTIATE_TEST_SUITE_P(
    Parts, MenuCardPixels,
    testing::Values(PixelCase{"outside the round corner", 0, 0, -1, 0},
                    PixelCase{"outside the bottom-right corner", 131, 35, -1, 0},
                    PixelCase{"the top border", 66, 0, -1, kBorder},
                    PixelCase{"the left border", 0, 18, -1, kBorder},
                    PixelCase{"the right border", 131, 18, -1, kBorder},
                    PixelCase{"the bottom border", 66, 35, -1, kBorder},
                    PixelCase{"the card beside the label", 110, 18, -1, kCard},
                    PixelCase{"the hovered row", 110, 18, 0, kHovered},
                    PixelCase{"the hovered row's far end", 127, 18, 0, kHovered},
                    PixelCase{"the padding beside the hovered row", 2, 18, 0, kCard},
                    PixelCase{"outside the hovered row's round corner", 4, 4, 0, kCard},
                    PixelCase{"inside the hovered row, off its corners", 8, 5, 0, kHovered}));

TEST(MenuPainter, RoundsAllFourCornersAlike) {
  MenuPainter painter({"Exit"});
  painter.Paint(-1);
  const TImage& card = painter.Image();
  const int right = painter.Width() - 1;
  const int bottom = painter.Height() - 1;
  // Mirrors a 7 x 7 block from the top-left corner onto the other three corners, so any lopsided
  // rounding shows as a mismatch.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const TPixel corner = card.At(x, y);
      EXPECT_EQ(card.At(right - x, y), corner) << x << "," << y;
      EXPECT_EQ(card.At(x, bottom - y), corner) << x << "," << y;
      EXPECT_EQ(card.At(right - x, bottom - y), corner) << x << "," << y;
    }
  }
  // The pixel at (1, 2) must be partly covered: above zero alpha, yet below the full border's
  // alpha.
  EXPECT_GT(PixelAlpha(card.At(1, 2)), 0) << "an antialiased rim, not a cut square";
  EXPECT_LT(PixelAlpha(card.At(1, 2)), PixelAlpha(kBorder));
}

// The darkest blue level of a region: the label's ink where there is text.
std::uint32_t DarkestBlue(const TImage& image, const TRect& region) {
  // Starts at 0xFF and keeps the smallest low byte seen; the bare card's 0xFB stays above the 0x60
  // that the tests take for ink.
  std::uint32_t darkest = 0xFF;
  for (int y = region.Y; y < region.Y + region.Height; ++y) {
    for (int x = region.X; x < region.X + region.Width; ++x) {
      darkest = std::min(darkest, image.At(x, y) & 0xFFu);
    }
  }
  return darkest;
}

// Whether a region holds nothing but the bare card.
bool BareCard(const TImage& image, const TRect& region) {
  for (int y = region.Y; y < region.Y + region.Height; ++y) {
    for (int x = region.X; x < region.X + region.Width; ++x) {
      // An exact match, so a hovered row, a border or any antialiased edge in the region makes it
      // false.
      if (image.At(x, y) != kCard) return false;
    }
  }
  return true;
}

// Where every label's box begins: the card's padding plus the text inset within a row.
constexpr int kLabelLeft = kMenuPadding + kMenuTextInset;
// Rows this far from the card's top and bottom are clear of its round corners.
constexpr int kCornerReach = 7;

// The glyphs are the text engine's own; only where they go is held.
TEST(MenuPainter, DrawsEachLabelInItsRowAndWidensForALongOne) {
  MenuPainter painter({"Exit", "A much longer entry than any menu of ours has had"});
  EXPECT_GT(painter.Width(), kMenuMinimumWidth);
  EXPECT_LT(painter.Width(), kMenuMaximumWidth);
  painter.Paint(-1);
  const TImage& card = painter.Image();
  EXPECT_LT(DarkestBlue(card, {kLabelLeft, kMenuPadding, 40, kMenuRowHeight}), 0x60u);
  // Ink in the right half of the second row shows the card widened to hold the long label rather
  // than cutting it.
  EXPECT_LT(DarkestBlue(card, {painter.Width() / 2, kMenuPadding + kMenuRowHeight,
                               painter.Width() / 2 - kLabelLeft, kMenuRowHeight}),
            0x60u)
      << "the second row has the whole of its long label";
  // Starts at x = 2 to skip the border and its rim, and keeps clear of the corners by kCornerReach
  // rows at the top and bottom.
  EXPECT_TRUE(
      BareCard(card, {2, kCornerReach, kLabelLeft - 2, painter.Height() - 2 * kCornerReach}))
      << "no ink before the labels";
}

TEST(MenuPainter, CutsALabelTooLongForTheWidestCard) {
  // Four hundred wide glyphs cannot fit, so the width stops at kMenuMaximumWidth.
  MenuPainter painter({std::string(400, 'W')});
  EXPECT_EQ(painter.Width(), kMenuMaximumWidth);
  painter.Paint(-1);
  // The label's right edge sits as far in from the card's right side as its left edge sits from
  // the left.
  const int labelRight = painter.Width() - kLabelLeft;
  EXPECT_LT(DarkestBlue(painter.Image(), {labelRight - 20, kMenuPadding, 20, kMenuRowHeight}),
            0x60u);
  EXPECT_TRUE(BareCard(painter.Image(), {labelRight, kCornerReach, painter.Width() - 2 - labelRight,
                                         painter.Height() - 2 * kCornerReach}))
      << "nothing past the label's box";
}

TEST(SharedTextEngine, OneEngineWhileHeldAndANewOneAfterAllLetGo) {
  {
    const auto held = SharedTextEngine();
    EXPECT_EQ(SharedTextEngine().get(), held.get());
    MenuPainter painter({"Exit"});
    // Three owners: `held`, the painter, and the temporary that this call returns.
    EXPECT_EQ(SharedTextEngine().use_count(), 3) << "the menu draws with the held engine";
  }
  // Once `held` and the painter are gone, the temporary from this call is the only owner left.
  EXPECT_EQ(SharedTextEngine().use_count(), 1) << "nothing kept the engine alive";
}

}  // namespace
}  // namespace ui
