// The drawing's building blocks: gradient stops, edge coverage, circle
// placement, text colour and layout, pixel runs and changed rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ios>

#include "ui/render/canvas.h"
#include "ui/render/changed_rects.h"
#include "ui/render/circle_geometry.h"
#include "ui/render/edge_coverage.h"
#include "ui/render/gradient_stops.h"
#include "ui/render/gradient_table.h"
#include "ui/render/image.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/premultiplied.h"
#include "ui/render/text_layout.h"
#include "ui/render/text_style.h"

namespace ui {
namespace {

TEST(GradientStops, PadsTheEndsWithTheOuterColoursAndSortsByOffset) {
  const auto stops = GradientStops({{0x5DFFFFFF, 0.1f}, {0xA91DE0FF, 0}});
  const std::vector<TGradientStop> expected{{0, 0xA91DE0FF}, {0.1f, 0x5DFFFFFF}, {1, 0x5DFFFFFF}};
  EXPECT_EQ(stops, expected);

  const auto inner = GradientStops({{0xFF000000, 0.25f}, {0xFFFFFFFF, 0.75f}});
  ASSERT_EQ(inner.size(), 4u);
  EXPECT_EQ(inner.front(), (TGradientStop{0, 0xFF000000}));
  EXPECT_EQ(inner.back(), (TGradientStop{1, 0xFFFFFFFF}));
  EXPECT_TRUE(GradientStops({}).empty());
}

TEST(GradientStops, InterpolatesStraightChannelsLinearly) {
  const auto stops = GradientStops({{0xA91DE0FF, 0}, {0x5DFFFFFF, 0.1f}});
  struct Case {
    float position;
    float a, r, g, b;
  };
  for (const Case& c : {Case{0, 0xA9, 0x1D, 0xE0, 0xFF}, Case{0.05f, 131, 142, 239.5f, 255},
                        Case{0.1f, 0x5D, 0xFF, 0xFF, 0xFF}, Case{0.7f, 0x5D, 0xFF, 0xFF, 0xFF}}) {
    const TColorF color = ColorAt(stops, c.position);
    EXPECT_NEAR(color.A, c.a, 0.01) << c.position;
    EXPECT_NEAR(color.R, c.r, 0.01) << c.position;
    EXPECT_NEAR(color.G, c.g, 0.01) << c.position;
    EXPECT_NEAR(color.B, c.b, 0.01) << c.position;
  }
  EXPECT_FLOAT_EQ(FlatFrom(stops), 0.1f);
}

TEST(GradientTable, HoldsPremultipliedColoursWithoutDarkeningTranslucentStops) {
  GradientTable table;
  // Interpolating premultiplied colours would pull the middle towards black.
  table.Build(GradientStops({{0x00FF0000, 0}, {0xFFFF0000, 1}}), 1);
  EXPECT_EQ(table.At(0), 0u);
  EXPECT_EQ(table.At(0.5f), 0x80800000u);
  EXPECT_EQ(table.At(1), 0xFFFF0000u);
  EXPECT_EQ(table.At(-3), 0u);
  EXPECT_EQ(table.At(std::nanf("")), 0u);
}

TEST(Premultiplied, ComposesLikeSourceOver) {
  EXPECT_EQ(Premultiply(0x80FF0000), 0x80800000u);
  EXPECT_EQ(Over(0xFF123456, 0x80808080), 0xFF123456u);
  EXPECT_EQ(Over(0, 0x80808080), 0x80808080u);
  // Half-transparent red over opaque white: pink, opaque.
  EXPECT_EQ(Over(0x80800000, 0xFFFFFFFF), 0xFFFF7F7Fu);
}

TEST(Premultiplied, UnpremultipliedGivesStraightAlphaRoundedAndClamped) {
  struct Case {
    TPixel premultiplied;
    std::uint32_t straight;
  };
  const Case cases[] = {
      {0x00000000, 0x00000000},  // clear
      {0x00123456, 0x00000000},  // no alpha: its stray channels mean nothing
      {0xFF123456, 0xFF123456},  // opaque: as it is
      {0x80800000, 0x80FF0000},  // half-covered red
      {0x80400000, 0x80800000},  // rounded to nearest
      {0x40FF0000, 0x40FF0000},  // a channel above its alpha clamps to 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Unpremultiplied(c.premultiplied), c.straight) << std::hex << c.premultiplied;
  }
  // Undoes Premultiply to within its rounding wherever alpha leaves room for it.
  for (std::uint32_t alpha = 128; alpha <= 255; ++alpha) {
    const std::uint32_t color = (alpha << 24) | 0x1DE0FF;
    const std::uint32_t back = Unpremultiplied(Premultiply(color));
    for (int shift : {0, 8, 16}) {
      const int want = static_cast<int>((color >> shift) & 0xFF);
      const int got = static_cast<int>((back >> shift) & 0xFF);
      EXPECT_LE(std::abs(got - want), 1) << "alpha " << alpha << " shift " << shift;
    }
    EXPECT_EQ(back >> 24, alpha);
  }
}

// The covered share of the pixel [0,1]x[0,1] by the half-plane below a line,
// counted on a fine grid.
double CountedCoverage(double inside, double a, double b) {
  constexpr int kGrid = 800;
  int count = 0;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      const double x = (i + 0.5) / kGrid - 0.5;
      const double y = (j + 0.5) / kGrid - 0.5;
      if (a * x + b * y <= inside) ++count;
    }
  }
  return static_cast<double>(count) / (kGrid * kGrid);
}

TEST(EdgeCoverage, IsTheAreaInsideTheEdge) {
  for (double angle : {0.0, 0.3, 0.7853981, 1.2, 1.5707963}) {
    for (double inside : {-0.8, -0.6, -0.3, -0.05, 0.0, 0.2, 0.45, 0.65, 0.8}) {
      const double a = std::cos(angle);
      const double b = std::sin(angle);
      EXPECT_NEAR(
          EdgeCoverage(static_cast<float>(inside), static_cast<float>(a), static_cast<float>(b)),
          CountedCoverage(inside, a, b), 0.004)
          << "angle " << angle << " inside " << inside;
    }
  }
}

TEST(CircleInBox, ShrinksByHalfTheOutlineAndCentresTheSquare) {
  struct Case {
    TRectF box;
    float inset;
    TCircleShape expected;
  };
  const Case cases[] = {
      {{150, 150, 270, 270}, 0.5f, {210, 210, 59.5f}},  // the ring: band from 59 to 60
      {{155, 155, 265, 265}, 0, {210, 210, 55}},        // the disc
      {{144, 144, 275, 275}, 0, {209.5f, 209.5f, 65.5f}},
      {{0, 0, 30, 20}, 0, {15, 10, 10}},  // shift 5 stays 5
      {{0, 0, 25, 20}, 0, {12, 10, 10}},  // shift 2.5 rounds to even: 2
      {{0, 0, 27, 20}, 0, {14, 10, 10}},  // shift 3.5 rounds to even: 4
      {{0, 0, 1, 1}, 2, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    const TCircleShape circle = CircleInBox(c.box, c.inset);
    EXPECT_FLOAT_EQ(circle.CenterX, c.expected.CenterX);
    EXPECT_FLOAT_EQ(circle.CenterY, c.expected.CenterY);
    EXPECT_FLOAT_EQ(circle.Radius, c.expected.Radius);
  }
}

TEST(TextStyle, FullOpacityDrawsAtNinetyNinePercent) {
  EXPECT_EQ(TextDrawColor(0xFF000000, 1), 0xFC000000u);
  EXPECT_EQ(TextDrawColor(0xFF102030, 0.5f), 0x7F102030u);
  EXPECT_EQ(TextDrawColor(0x80000000, 1), 0x7E000000u);
}

TEST(TextStyle, TakesStyleAndColourFromTheLookAndTheRestFromTheLabel) {
  TLabel label;
  label.TextSettings.Font.Family = "Segoe UI Semilight";
  label.TextSettings.Font.Size = 13;
  label.TextSettings.Font.Bold = true;
  label.TextSettings.FontColor = 0xFFFF0000;
  label.StyledSettings = {TStyledSetting::Style, TStyledSetting::FontColor};
  const TTextStyle style = EffectiveTextStyle(label, 1);
  EXPECT_EQ(style.Family, "Segoe UI Semilight");
  EXPECT_EQ(style.Size, 13);
  EXPECT_FALSE(style.Bold);
  EXPECT_EQ(style.Color, 0xFC000000u);

  label.StyledSettings = {TStyledSetting::Family, TStyledSetting::Size};
  const TTextStyle own = EffectiveTextStyle(label, 1);
  EXPECT_EQ(own.Family, kLookFontFamily);
  EXPECT_EQ(own.Size, kLookFontSize);
  EXPECT_TRUE(own.Bold);
  EXPECT_EQ(own.Color, 0xFCFF0000u);
}

TTextStyle LabelStyle() {
  TTextStyle style;
  style.Family = "Segoe UI Semilight";
  style.Size = 13;
  style.Color = 0xFC000000;
  style.Trimming = TTextTrimming::Character;
  return style;
}

// Draws `text` in a 96 x 62 box at (10, 10) of a clear 120 x 90 image.
struct TextPicture {
  explicit TextPicture(std::string_view text, const TTextStyle& style = LabelStyle())
      : image(120, 90), layout(engine) {
    layout.Update(text, style, 96, 62);
    TCanvas canvas(image.View());
    canvas.DrawTextIn(layout, box);
  }
  TPixel At(int x, int y) const { return image.At(x, y); }
  bool InBox(int x, int y) const { return x >= 10 && x < 106 && y >= 10 && y < 72; }
  // Rows and columns where anything was drawn.
  int Top() const { return Extent(true, false); }
  int Bottom() const { return Extent(true, true); }
  int Left() const { return Extent(false, false); }
  int Right() const { return Extent(false, true); }
  int Extent(bool rows, bool last) const {
    int found = -1;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (At(x, y) == 0) continue;
        const int v = rows ? y : x;
        if (found < 0 || (last ? v > found : v < found)) found = v;
      }
    }
    return found;
  }

  const TRectF box{10, 10, 106, 72};
  TImage image;
  TextEngine engine;
  TextLayout layout;
};

TEST(TextLayout, ThreeLinesCentredInTheBoxAsOneBlock) {
  const TextPicture picture("CPU\r\n3400.00 MHz\r\n12%");
  EXPECT_EQ(picture.layout.LineCount(), 3);
  EXPECT_FALSE(picture.layout.Ellipsized());
  // The block's ink sits in the middle of the box, give or take the space a
  // font keeps above and below its glyphs.
  EXPECT_NEAR((picture.Top() + picture.Bottom() + 1) / 2.0, 41, 3);
  EXPECT_NEAR((picture.Left() + picture.Right() + 1) / 2.0, 58, 2);
}

TEST(TextLayout, FullyCoveredGlyphPixelsHaveAlpha252) {
  const TextPicture picture("CPU\r\n3400.00 MHz\r\n12%");
  int strongest = 0;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 120; ++x)
      strongest = std::max<int>(strongest, PixelAlpha(picture.At(x, y)));
  }
  EXPECT_EQ(strongest, 252);
}

TEST(TextLayout, CutsAnOverlongLineWithAnEllipsisInsideTheBox) {
  const TextPicture picture("CPU\r\nWWWWWWWWWWWWWWWWWWWWWWWW\r\n5%");
  EXPECT_TRUE(picture.layout.Ellipsized());
  EXPECT_EQ(picture.layout.LineCount(), 3);
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (!picture.InBox(x, y)) {
        ASSERT_EQ(picture.At(x, y), 0u) << x << "," << y;
      }
    }
  }
  // The ellipsis ends the line close to the box's right edge.
  EXPECT_GE(picture.Right(), 96);
}

TEST(TextLayout, ATooTallTextIsCutAtTheBoxEdge) {
  const TextPicture picture("|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|");
  // Lines run on past both edges and are cut there. Whether the very edge row
  // falls inside a bar or in the gap between two depends on the font's bar and
  // line height, so the ink must reach to within a pixel of each edge.
  EXPECT_GE(picture.Top(), 10);
  EXPECT_LE(picture.Top(), 11);
  EXPECT_LE(picture.Bottom(), 71);
  EXPECT_GE(picture.Bottom(), 70);
}

TEST(TextLayout, FallsBackToSansSerifForAMissingFamily) {
  TTextStyle style = LabelStyle();
  style.Family = "No Such Family At All";
  const TextPicture missing("CPU", style);
  EXPECT_GT(missing.Right(), missing.Left());
  style.Family = "sans-serif";
  const TextPicture sans("CPU", style);
  EXPECT_EQ(missing.Left(), sans.Left());
  EXPECT_EQ(missing.Right(), sans.Right());
}

TEST(TextLayout, DrawsNothingForASizeThatIsNoSize) {
  for (float size : {0.0f, -4.0f, std::nanf(""), INFINITY}) {
    TTextStyle style = LabelStyle();
    style.Size = size;
    const TextPicture picture("CPU", style);
    EXPECT_EQ(picture.Right(), -1) << size;
  }
}

TEST(TextLayout, LaysOutAgainOnlyWhenTheTextOrFontChanges) {
  TextEngine engine;
  TextLayout layout(engine);
  TTextStyle style = LabelStyle();
  layout.Update("CPU", style, 96, 62);
  layout.Update("CPU", style, 96, 62);
  style.Color = 0x80000000;  // Colour and vertical alignment only change drawing.
  style.VertAlign = TTextAlign::Leading;
  layout.Update("CPU", style, 96, 62);
  EXPECT_EQ(layout.LayoutCount(), 1);
  layout.Update("GPU", style, 96, 62);
  style.Size = 14;
  layout.Update("GPU", style, 96, 62);
  EXPECT_EQ(layout.LayoutCount(), 3);
}

TEST(PixelRuns, UniteIntersectAndSubtract) {
  TRunList list;
  AddRun(list, {10, 20});
  AddRun(list, {30, 40});
  AddRun(list, {20, 25});  // touches: merges
  AddRun(list, {0, 0});    // empty: ignored
  EXPECT_EQ(list, (TRunList{{10, 25}, {30, 40}}));
  AddRun(list, {5, 35});
  EXPECT_EQ(list, (TRunList{{5, 40}}));

  TRunList out;
  IntersectRuns({{0, 10}, {20, 30}}, {{5, 25}}, out);
  EXPECT_EQ(out, (TRunList{{5, 10}, {20, 25}}));
  UniteRuns({{0, 10}}, {{20, 30}, {8, 12}}, out);
  EXPECT_EQ(out, (TRunList{{0, 12}, {20, 30}}));
  SubtractRun({{0, 10}, {20, 30}}, {5, 25}, out);
  EXPECT_EQ(out, (TRunList{{0, 5}, {25, 30}}));
  SubtractRun({{0, 10}}, {}, out);
  EXPECT_EQ(out, (TRunList{{0, 10}}));
}

TEST(ChangedRects, CoverEveryRunWithoutOverlapKeepingARingsHoleOpen) {
  ChangedRects changed;
  // A ring of changed pixels: both arcs in the middle rows, a full chord at the ends.
  for (int y = 100; y < 160; ++y) {
    if (y < 104 || y >= 156) {
      changed.Add(y, {100, 200});
    } else {
      changed.Add(y, {100, 106});
      changed.Add(y, {194, 200});
    }
  }
  const std::vector<TRect> rects = changed.Rectangles();
  long area = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    area += static_cast<long>(rects[i].Width) * rects[i].Height;
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const TRect& a = rects[i];
      const TRect& b = rects[j];
      const bool overlap = a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
                           b.Y < a.Y + a.Height;
      EXPECT_FALSE(overlap);
    }
  }
  auto covered = [&](int x, int y) {
    for (const TRect& r : rects) {
      if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) return true;
    }
    return false;
  };
  EXPECT_TRUE(covered(100, 100) && covered(199, 159) && covered(105, 130) && covered(194, 130));
  EXPECT_FALSE(covered(150, 130));
  EXPECT_LT(area, 100 * 60 / 2);
}

}  // namespace
}  // namespace ui
