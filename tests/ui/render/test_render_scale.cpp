// The gauge drawn at other densities: every length scaled, hairlines kept,
// and a picture drawn anew at the device's pixels rather than stretched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "test_render_fixture.h"
#include "ui/render/form_renderer.h"
#include "ui/render/paint_list.h"

namespace {

using render_test::GaugeScene;

// A device-pixel density and the side of the square window it should give: 420 logical pixels
// times Scale, so 0.5 gives 210 and 3 gives 1260.
struct ScaleCase {
  double Scale;
  int Window;
};

// Each scale gets a fresh scene, and its paint items are listed through PaintList::Refresh. Each
// item's geometry is then checked against the fixture's 420-square form multiplied by s. The items
// are expected in the order the fixture adds them: glow, ring, disc, label.
TEST(RenderScale, EveryLengthIsScaledAndTheRingNeverThinnerThanADevicePixel) {
  for (const ScaleCase c :
       {ScaleCase{0.5, 210}, {1, 420}, {1.25, 525}, {1.5, 630}, {2, 840}, {3, 1260}}) {
    SCOPED_TRACE(c.Scale);
    GaugeScene scene;
    scene.form.SetScale(c.Scale);
    EXPECT_EQ(scene.form.DeviceWidth(), c.Window);
    EXPECT_EQ(scene.form.DeviceHeight(), c.Window);

    ui::PaintList paints;
    std::vector<ui::TItemChange> changes;
    std::vector<ui::TRect> removed;
    // Only Items() is read afterwards, so the change and removal vectors are just places for
    // Refresh to use.
    paints.Refresh(scene.form, changes, removed, c.Scale);
    const auto& items = paints.Items();
    ASSERT_EQ(items.size(), 4u);
    const auto s = static_cast<float>(c.Scale);
    const auto& glow = std::get<ui::TCircleLook>(items[0].Look);
    const auto& ring = std::get<ui::TCircleLook>(items[1].Look);
    const auto& disc = std::get<ui::TCircleLook>(items[2].Look);
    const auto& label = std::get<ui::TTextLook>(items[3].Look);
    // The stroke follows s but never drops below one device pixel, so at 0.5 it is 1 rather than
    // 0.5. The radius gives up half the width so the stroke stays inside the 120 box: at 0.5 the
    // radius is 30 - 0.5 = 29.5, and at 2 it is 120 - 1 = 119.
    const float ringWidth = std::max(s, 1.0f);
    // Radii are half the fixture's sizes (130, 120, 110) times s, and every centre sits at the
    // middle of the 420 client area.
    EXPECT_FLOAT_EQ(glow.Circle.Radius, 65 * s);
    EXPECT_FLOAT_EQ(ring.Thickness, ringWidth);
    EXPECT_FLOAT_EQ(ring.Circle.Radius, 60 * s - ringWidth / 2);
    EXPECT_FLOAT_EQ(disc.Circle.Radius, 55 * s);
    for (const auto* circle : {&glow, &ring, &disc}) {
      EXPECT_FLOAT_EQ(circle->Circle.CenterX, 210 * s);
      EXPECT_FLOAT_EQ(circle->Circle.CenterY, 210 * s);
    }
    EXPECT_FLOAT_EQ(label.Box.Width(), 96 * s);
    EXPECT_FLOAT_EQ(label.Box.Height(), 62 * s);
    // On whole device pixels, so the glyphs keep their hinting.
    EXPECT_EQ(label.Box.Left, std::round(label.Box.Left));
    EXPECT_EQ(label.Box.Top, std::round(label.Box.Top));
    // Centred in 420, the 96-wide box starts at 162. Snapping to a whole device pixel may move it
    // by up to half a pixel, as at 1.25 where 162 * 1.25 = 202.5.
    EXPECT_NEAR(label.Box.Left, 162 * s, 0.5);
    EXPECT_FLOAT_EQ(label.Style.Size, 13 * s);
    // Every item's bounds must lie horizontally within the device window.
    for (const auto& item : items) {
      EXPECT_GE(item.Bounds.X, 0);
      EXPECT_LE(item.Bounds.X + item.Bounds.Width, c.Window);
    }
  }
}

// The picture at `scale`, drawn whole.
std::vector<ui::TPixel> Picture(GaugeScene& scene, double scale) {
  // The device size is read after SetScale because it follows from the scale.
  scene.form.SetScale(scale);
  const int size = scene.form.DeviceWidth();
  ui::FormRenderer renderer(size, size);
  renderer.Render(scene.form, {{0, 0, 420, 420}});
  // Copying row by row drops each row's stride padding into a tight size-by-size vector.
  std::vector<ui::TPixel> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const ui::TPixel*>(
        renderer.Pixels() + static_cast<std::ptrdiff_t>(y) * renderer.Stride());
    std::copy_n(row, size, pixels.begin() + static_cast<std::ptrdiff_t>(y) * size);
  }
  return pixels;
}

// Gives the 8-bit channel at bit offset shift: 0, 8, 16 or 24.
int Channel(ui::TPixel p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(RenderScale, ATwiceAsDensePictureIsDrawnAnewNotStretched) {
  GaugeScene scene;
  // Glyphs are hinted for each size, so text is left out of the comparison.
  scene.form.Label1->Visible = false;
  // Both pictures come from one scene, so only the scale differs between them.
  const std::vector<ui::TPixel> once = Picture(scene, 1);
  const std::vector<ui::TPixel> twice = Picture(scene, 2);

  int worst = 0;
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      for (const int shift : {0, 8, 16, 24}) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            sum += Channel(twice[static_cast<std::size_t>((2 * y + dy) * 840 + 2 * x + dx)], shift);
          }
        }
        // Each 1x pixel is compared with the rounded mean of its 2x2 block; for example, 255 + 255
        // + 0 + 0 = 510 gives (510 + 2) / 4 = 128.
        const int boxed = (sum + 2) / 4;
        worst = std::max(worst, std::abs(boxed - Channel(once[y * 420 + x], shift)));
      }
    }
  }
  EXPECT_LE(worst, 6) << "the 2x picture box-filtered down strays from the 1x one";

  // A stretch would repeat every row; across the disc's edge, drawn anew, they differ.
  int differingPairs = 0;
  // Rows 2y and 2y + 1 of the 840-wide picture form a pair; a stretch would make every pair equal.
  for (int y = 0; y < 420; ++y) {
    const auto* top = &twice[static_cast<std::size_t>(2 * y * 840)];
    const auto* bottom = top + 840;
    if (!std::equal(top, top + 840, bottom)) ++differingPairs;
  }
  EXPECT_GT(differingPairs, 100);
}

}  // namespace
