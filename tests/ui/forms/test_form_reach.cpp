// The reach a window keeps its input and visible regions at: it must hold
// every pixel the controls draw at any size their animations pass through,
// and not much more, and it must stay still while they only run.

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/animation/animation.h"
#include "ui/forms/form_reach.h"
#include "ui/render/test_render_fixture.h"

namespace {

using render_test::GaugeScene;

ui::TFloatAnimation* AddPulse(ui::TCircle& circle, const char* property, float stop) {
  auto& pulse =
      static_cast<ui::TFloatAnimation&>(circle.AddObject(std::make_unique<ui::TFloatAnimation>()));
  pulse.PropertyName = property;
  pulse.Loop = true;
  pulse.AutoReverse = true;
  pulse.StartValue = 130;
  pulse.StopValue = stop;
  pulse.SetEnabled(true);
  return &pulse;
}

bool InRows(const std::vector<ui::TRunList>& rows, int x, int y) {
  const auto& runs = rows[static_cast<std::size_t>(y)];
  return std::any_of(runs.begin(), runs.end(),
                     [&](const ui::TRun& r) { return x >= r.Left && x < r.Right; });
}

TEST(FormReach, HoldsEveryPixelAPulseDrawsAndAtMostTwoPixelsMore) {
  for (float stop : {132.0f, 230.0f}) {
    SCOPED_TRACE(stop);
    GaugeScene scene;
    auto& form = scene.form;
    AddPulse(*form.Circle3, "Width", stop);
    AddPulse(*form.Circle3, "Height", stop);
    ui::FormReach reach;
    ASSERT_TRUE(reach.Refresh(form));

    // Every pixel any in-between size draws.
    std::vector<bool> drawn(420 * 420);
    // Placement truncates, so the glow stands farthest off the largest one
    // just past an even size: look there, and between.
    std::vector<float> sizes;
    for (float even = 130; even < stop; even += 2) {
      for (float past : {0.001f, 0.5f, 1.0f, 1.5f, 1.999f}) sizes.push_back(even + past);
    }
    sizes.push_back(stop);
    const int low = static_cast<int>(210 - stop / 2) - 2;
    const int high = static_cast<int>(210 + stop / 2) + 2;
    for (float size : sizes) {
      form.Circle3->SetSize(size, size);
      form.Frame();
      for (int y = low; y < high; ++y) {
        for (int x = low; x < high; ++x) {
          if ((form.Pixel(x, y) >> 24) == 0) continue;
          ASSERT_TRUE(InRows(reach.Shown(), x, y)) << x << "," << y << " at size " << size;
          ASSERT_TRUE(InRows(reach.Pressable(), x, y)) << x << "," << y << " at size " << size;
          drawn[static_cast<std::size_t>(y * 420 + x)] = true;
        }
      }
      // The size moving inside its range changes nothing.
      ASSERT_FALSE(reach.Refresh(form));
    }
    auto drawnNear = [&](int x, int y) {
      for (int v = std::max(0, y - 2); v <= std::min(419, y + 2); ++v) {
        for (int u = std::max(0, x - 2); u <= std::min(419, x + 2); ++u) {
          if (drawn[static_cast<std::size_t>(v * 420 + u)]) return true;
        }
      }
      return false;
    };
    for (int y = 0; y < 420; ++y) {
      for (const ui::TRun& run : reach.Pressable()[static_cast<std::size_t>(y)]) {
        for (int x = run.Left; x < run.Right; ++x) {
          ASSERT_TRUE(drawnNear(x, y))
              << x << "," << y << " is farther than 2 pixels from the glow";
        }
      }
    }
  }
}

TEST(FormReach, ChangesWhenAnAnimationsRangeDoes) {
  GaugeScene scene;
  ui::FormReach reach;
  ASSERT_TRUE(reach.Refresh(scene.form));
  EXPECT_FALSE(reach.Refresh(scene.form));
  ui::TFloatAnimation* width = AddPulse(*scene.form.Circle3, "Width", 131);
  ui::TFloatAnimation* height = AddPulse(*scene.form.Circle3, "Height", 131);
  EXPECT_TRUE(reach.Refresh(scene.form));
  width->StopValue = height->StopValue = 131;  // a tick with the same load
  EXPECT_FALSE(reach.Refresh(scene.form));
  width->StopValue = height->StopValue = 180;
  EXPECT_TRUE(reach.Refresh(scene.form));
  EXPECT_TRUE(InRows(reach.Pressable(), 210, 210 - 85));
  // A tick lowers the stop while the glow stands at the old one: the reach
  // changes once, not again when the next frame brings the size down.
  scene.form.Circle3->SetSize(180, 180);
  EXPECT_FALSE(reach.Refresh(scene.form));
  width->StopValue = height->StopValue = 132;
  EXPECT_TRUE(reach.Refresh(scene.form));
  scene.form.Circle3->SetSize(132, 132);
  EXPECT_FALSE(reach.Refresh(scene.form));
}

TEST(FormReach, DecorationShowsButTakesNoPressesAndHiddenControlsNeither) {
  GaugeScene scene;
  auto& form = scene.form;
  form.Label1->SetSize(400, 20);  // wider than every circle
  form.Circle3->Visible = false;
  ui::FormReach reach;
  ASSERT_TRUE(reach.Refresh(form));
  EXPECT_TRUE(InRows(reach.Shown(), 12, 210));
  EXPECT_FALSE(InRows(reach.Pressable(), 12, 210));
  // Between the ring and where the hidden glow would reach.
  EXPECT_FALSE(InRows(reach.Shown(), 210, 147));
  EXPECT_FALSE(InRows(reach.Pressable(), 210, 147));
  EXPECT_TRUE(InRows(reach.Pressable(), 210, 151));  // the ring
  EXPECT_FALSE(InRows(reach.Pressable(), 3, 3));
}

TEST(BandedRectangles, MergesEqualRowsIntoBands) {
  const std::vector<ui::TRunList> rows = {{}, {{1, 3}, {5, 6}}, {{1, 3}, {5, 6}}, {{2, 4}}, {}};
  EXPECT_EQ(ui::BandedRectangles(rows),
            (std::vector<ui::TRect>{{1, 1, 2, 2}, {5, 1, 1, 2}, {2, 3, 2, 1}}));
}

}  // namespace
