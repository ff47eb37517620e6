// The gauge image, pixel for pixel: where each element lands, its colours,
// what a redraw clears and what a change does or does not redraw.

#include <gtest/gtest.h>

#include "test_render_fixture.h"
#include "ui/render/gradient_stops.h"

namespace render_test {
namespace {

using ui::TPixel;

// Shows only the glow, so its pixels can be read without the rest on top.
void OnlyGlow(GaugeForm& form) {
  form.Circle2->Visible = false;
  form.Circle1->Visible = false;
  form.Label1->Visible = false;
}

// The premultiplied pixel the gradient gives a wholly covered pixel at `distance`.
TPixel ExpectedGlow(const std::vector<ui::TGradientStop>& stops, double distance, double radius) {
  const ui::TColorF c = ui::ColorAt(stops, static_cast<float>(1 - distance / radius));
  auto channel = [&](float v) { return static_cast<TPixel>(std::lround(v * c.A / 255)); };
  return (static_cast<TPixel>(std::lround(c.A)) << 24) | (channel(c.R) << 16) |
         (channel(c.G) << 8) | channel(c.B);
}

TEST(RenderPlacement, Size131PutsTheGlowAt144CentredOnAHalfPixel) {
  GaugeScene scene;
  OnlyGlow(scene.form);
  scene.form.Circle3->SetSize(131, 131);
  scene.form.Frame();
  EXPECT_EQ(scene.form.Circle3->Left(), 144);
  EXPECT_EQ(scene.form.Circle3->Top(), 144);
  // Centred on (209.5, 209.5): pixel x mirrors pixel 418 - x.
  for (int y = 140; y < 280; ++y) {
    for (int x = 140; x < 280; ++x) {
      ASSERT_LE(ChannelDistance(scene.form.Pixel(x, y), scene.form.Pixel(418 - x, y)), 1)
          << x << "," << y;
      ASSERT_LE(ChannelDistance(scene.form.Pixel(x, y), scene.form.Pixel(x, 418 - y)), 1)
          << x << "," << y;
    }
  }
}

TEST(RenderRing, CoversOnlyTheRadiiFrom59To60) {
  GaugeScene scene;
  scene.form.Circle3->Visible = false;
  scene.form.Circle1->Visible = false;
  scene.form.Label1->Visible = false;
  scene.form.Frame();
  const ui::TPointF centre{210, 210};
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      if (FarthestDistance(x, y, centre) <= 59 || NearestDistance(x, y, centre) >= 60) {
        ASSERT_EQ(scene.form.Pixel(x, y), 0u) << x << "," << y;
      }
    }
  }
  // Pixels lying along an axis inside the band carry the ring's colour.
  for (auto [x, y] : {std::pair{150, 209}, {269, 210}, {209, 150}, {210, 269}}) {
    EXPECT_LE(ChannelDistance(scene.form.Pixel(x, y), ui::Premultiply(0xC7AEAEAE)), 2)
        << x << "," << y;
  }
}

struct GlowCase {
  float size;
  float offset;
};

class RenderGlow : public testing::TestWithParam<GlowCase> {};

TEST_P(RenderGlow, ShadesFromTheRimInwardToTheFlatCentre) {
  const GlowCase c = GetParam();
  GaugeScene scene;
  OnlyGlow(scene.form);
  scene.form.Circle3->Fill.Gradient.Points[1].Offset = c.offset;
  scene.form.Circle3->SetSize(c.size, c.size);
  scene.form.Frame();
  const auto stops = ui::GradientStops(scene.form.Circle3->Fill.Gradient.Points);
  const ui::TPointF centre = CentreOf(*scene.form.Circle3);
  const double radius = c.size / 2.0;
  const TPixel centreColour = ui::Premultiply(0x5DFFFFFF);
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      const TPixel pixel = scene.form.Pixel(x, y);
      if (NearestDistance(x, y, centre) >= radius) {
        ASSERT_EQ(pixel, 0u) << x << "," << y;
      } else if (FarthestDistance(x, y, centre) <= radius) {
        const double d = std::hypot(x + 0.5 - centre.X, y + 0.5 - centre.Y);
        ASSERT_LE(ChannelDistance(pixel, ExpectedGlow(stops, d, radius)), 2) << x << "," << y;
        if (FarthestDistance(x, y, centre) <= radius * (1 - c.offset)) {
          ASSERT_EQ(pixel, centreColour) << x << "," << y;
        }
      }
    }
  }
  // The outermost wholly covered pixel on the axis is within one pixel's
  // worth of gradient of the rim colour.
  const int rimX = static_cast<int>(std::ceil(centre.X - radius));
  const TPixel rim = ExpectedGlow(stops, radius, radius);
  EXPECT_EQ(rim, ui::Premultiply(0xA91DE0FF));
  const int tolerance = static_cast<int>(226 / (radius * c.offset)) + 2;
  EXPECT_LE(ChannelDistance(scene.form.Pixel(rimX, static_cast<int>(centre.Y)), rim), tolerance);
}

INSTANTIATE_TEST_SUITE_P(AtRestAndAtFullLoad, RenderGlow,
                         testing::Values(GlowCase{130, 0.1f}, GlowCase{230, 0.999f},
                                         GlowCase{131, 0.1f}, GlowCase{130.37f, kDesignOffset},
                                         GlowCase{176, 0.5f}));

TEST(RenderGlowAtRest, TheCentreWithin58AndAHalfIsFaintWhite) {
  GaugeScene scene;
  OnlyGlow(scene.form);
  scene.form.Circle3->Fill.Gradient.Points[1].Offset = 0.1f;
  scene.form.Frame();
  for (int y = 150; y < 270; ++y) {
    for (int x = 150; x < 270; ++x) {
      if (FarthestDistance(x, y, {210, 210}) <= 58.5) {
        ASSERT_EQ(scene.form.Pixel(x, y), ui::Premultiply(0x5DFFFFFF)) << x << "," << y;
      }
    }
  }
}

TEST(RenderStack, ATranslucentRedDiscShowsTheGlowsWhiteAndTheDesktopThrough) {
  GaugeScene scene;
  scene.form.Circle1->Fill.SetColor(0xA9FF1D1D);
  scene.form.Frame();
  // Composite the image over an opaque desktop colour, as the compositor does.
  const double desktop[3] = {0x3A, 0x5F, 0x8C};
  const TPixel p = scene.form.Pixel(210, 170);  // inside the disc, above the text
  const double alpha = Channel(p, 24) / 255.0;
  const int shifts[3] = {16, 8, 0};
  const double red[3] = {0xFF, 0x1D, 0x1D};
  for (int i = 0; i < 3; ++i) {
    const double shown = Channel(p, shifts[i]) + desktop[i] * (1 - alpha);
    const double overWhite = 255 * (0x5D / 255.0) + desktop[i] * (1 - 0x5D / 255.0);
    const double expected = red[i] * (0xA9 / 255.0) + overWhite * (1 - 0xA9 / 255.0);
    EXPECT_NEAR(shown, expected, 2) << "channel " << i;
  }
}

// After each of these glow sizes, everything outside the glow, the ring and
// the text is fully transparent: a shrinking glow leaves nothing behind.
TEST(RenderClear, NothingOutsideTheCirclesAndTheTextAfterAnyRedraw) {
  GaugeScene scene;
  scene.form.Frame();
  const ui::TRect labelBox{162, 179, 96, 62};
  for (float size : {230.0f, 131.0f, 197.5f, 130.37f, 229.9f, 130.0f}) {
    scene.form.Circle3->Fill.Gradient.Points[1].Offset = size > 200 ? 0.999f : 0.1f;
    scene.form.Circle3->SetSize(size, size);
    scene.form.Label1->SetText(size > 200 ? "CPU\r\n3400.00 MHz\r\n100%" : "CPU");
    scene.form.Frame();
    const ui::TPointF centre = CentreOf(*scene.form.Circle3);
    for (int y = 0; y < 420; ++y) {
      for (int x = 0; x < 420; ++x) {
        if (NearestDistance(x, y, centre) >= size / 2 && !Inside(labelBox, x, y) &&
            NearestDistance(x, y, {210, 210}) >= 60) {
          ASSERT_EQ(scene.form.Pixel(x, y), 0u) << "size " << size << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(RenderText, AnOverlongLineStaysInsideTheLabelsBox) {
  GaugeScene scene;
  scene.form.Circle3->Visible = false;
  scene.form.Circle2->Visible = false;
  scene.form.Circle1->Visible = false;
  scene.form.Label1->SetText("CPU\r\n123456789012345678901234567890 MHz\r\n5%");
  scene.form.Frame();
  const ui::TRect labelBox{162, 179, 96, 62};
  int strongest = 0;
  int right = 0;
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      const TPixel p = scene.form.Pixel(x, y);
      if (!Inside(labelBox, x, y)) {
        ASSERT_EQ(p, 0u) << x << "," << y;
      }
      strongest = std::max<int>(strongest, ui::PixelAlpha(p));
      if (p != 0) right = std::max(right, x);
    }
  }
  EXPECT_EQ(strongest, 252);
  EXPECT_GE(right, 162 + 90);
}

TEST(RenderMarking, AnOffsetWriteAloneChangesNothingUntilTheGlowIsRedrawn) {
  GaugeScene scene;
  scene.form.Frame();
  const std::vector<TPixel> before = scene.form.Image();

  scene.form.Circle3->Fill.Gradient.Points[1].Offset = 0.6f;
  EXPECT_TRUE(scene.form.Frame().empty());
  EXPECT_EQ(scene.form.Image(), before);

  // A new text redraws the label's box, with the glow under it as it now is,
  // and nothing else.
  scene.form.Label1->SetText("CPU\r\n1.00 MHz\r\n0%");
  scene.form.Frame();
  const std::vector<TPixel> afterText = scene.form.Image();
  const ui::TRect labelBox{162, 179, 96, 62};
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      if (!Inside(labelBox, x, y)) {
        ASSERT_EQ(afterText[y * 420 + x], before[y * 420 + x]);
      }
    }
  }

  // A size change redraws the glow: now the new offset shows on its rim.
  scene.form.Circle3->SetSize(131, 131);
  scene.form.Frame();
  EXPECT_GT(ChannelDistance(scene.form.Pixel(147, 209), before[209 * 420 + 147]), 20);
}

TEST(RenderMarking, APulseFrameSendsLittleMoreThanTheMovingRim) {
  GaugeScene scene;
  scene.form.Frame();
  std::vector<TPixel> before = scene.form.Image();
  for (float size : {130.1f, 130.2f, 130.3f}) {
    scene.form.Circle3->SetSize(size, size);
    const std::vector<ui::TRect> rects = scene.form.Frame();
    const std::vector<TPixel> after = scene.form.Image();
    long area = 0;
    for (const ui::TRect& r : rects) area += static_cast<long>(r.Width) * r.Height;
    // The glow's box is 133 pixels square; its rim band about 3,000 pixels.
    EXPECT_LT(area, 133 * 133 / 2) << size;
    for (int y = 0; y < 420; ++y) {
      for (int x = 0; x < 420; ++x) {
        if (after[y * 420 + x] == before[y * 420 + x]) continue;
        ASSERT_TRUE(std::any_of(rects.begin(), rects.end(),
                                [&](const ui::TRect& r) { return Inside(r, x, y); }))
            << x << "," << y;
      }
    }
    // The opaque disc and its text are not touched.
    EXPECT_FALSE(std::any_of(rects.begin(), rects.end(),
                             [](const ui::TRect& r) { return Inside(r, 210, 210); }));
    before = after;
  }
}

TEST(RenderLook, DISABLED_WritesPngsToLookAt) {
  GaugeScene scene;
  scene.form.Frame();
  scene.form.WritePng(testing::TempDir() + "gauge_rest.png");
  scene.form.Circle3->SetSize(230, 230);
  scene.form.Circle3->Fill.Gradient.Points[1].Offset = 0.999f;
  scene.form.Circle1->Fill.SetColor(0xA9FF1D1D);
  scene.form.Label1->SetText("CPU\r\n3400.00 MHz\r\n100%");
  scene.form.Frame();
  scene.form.WritePng(testing::TempDir() + "gauge_full_load.png");
}

}  // namespace
}  // namespace render_test
