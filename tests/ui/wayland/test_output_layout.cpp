// The outputs as monitors in the window's coordinates, the output a window
// goes on, and its margins there; and, with the one rule of placement,
// where the gauge's surface is made again when its output goes. Scales may
// be fractional, as compositors send them: between the compositor's units
// and device pixels nothing may drift by a pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend/placement.h"
#include "ui/wayland/output_layout.h"

namespace {

using ui::KeptOnMonitors;
using ui::TMonitorArea;
using ui::TRect;
using ui::wayland::DeviceFromLogical;
using ui::wayland::LogicalCover;
using ui::wayland::LogicalFromDevice;
using ui::wayland::LogicalFromMode;
using ui::wayland::LogicalLength;
using ui::wayland::MarginsOn;
using ui::wayland::MonitorsOf;
using ui::wayland::OriginOf;
using ui::wayland::OutputFor;
using ui::wayland::ScaleFromMode;
using ui::wayland::TOffset;
using ui::wayland::TOutputPlace;

TOutputPlace Place(const std::string& name, TRect logical, int usableWidth = 0,
                   int usableHeight = 0) {
  return {name, logical, usableWidth, usableHeight};
}

TEST(OutputLayout, LogicalSizeFromTheModeOverTheScaleTurnedAQuarter) {
  struct Case {
    int width, height, scale;
    bool turned;
    TRect expected;
  };
  const Case cases[] = {
      {1920, 1080, 1, false, {10, 20, 1920, 1080}}, {3840, 2160, 2, false, {10, 20, 1920, 1080}},
      {1920, 1080, 1, true, {10, 20, 1080, 1920}},  {3840, 2160, 2, true, {10, 20, 1080, 1920}},
      {1366, 768, 0, false, {10, 20, 1366, 768}},  // a scale never told counts as 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicalFromMode(10, 20, c.width, c.height, c.scale, c.turned), c.expected)
        << c.width << "x" << c.height << " scale " << c.scale << (c.turned ? " turned" : "");
  }
}

// The scales compositors offer in their settings, and two only a --scale reaches.
constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.25, 3, 8.0 / 3};

TEST(OutputLayout, APictureDrawnAtTheScaleShowsAtItsLogicalSize) {
  // What the window asks of the viewport: the picture of round(size x scale)
  // device pixels shows over the size it has in the compositor's units.
  for (const double scale : kScales) {
    for (const int logical : {420, 421, 96, 1, 1366}) {
      const int device = static_cast<int>(std::lround(logical * scale));
      EXPECT_EQ(LogicalLength(device, scale), logical) << logical << " at " << scale;
    }
  }
  struct Case {
    int device;
    double scale;
    int logical;
  };
  const Case cases[] = {
      {630, 1.5, 420}, {525, 1.25, 420}, {840, 2, 420}, {819, 1.5, 546},  // --scale 1.3 at 1.5
      {631, 1.5, 421},                                                    // 420.67 to the nearest
      {1, 3, 1},                                                          // never nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicalLength(c.device, c.scale), c.logical) << c.device << " at " << c.scale;
  }
}

TEST(OutputLayout, ALogicalPointGoesToDevicePixelsAndBackUnchanged) {
  for (const double scale : kScales) {
    for (int logical = -300; logical <= 300; ++logical) {
      const int device = DeviceFromLogical(logical, scale);
      ASSERT_EQ(LogicalFromDevice(device, scale), logical) << logical << " at " << scale;
      // The first pixel of the unit: the one before lies in the unit before.
      ASSERT_EQ(LogicalFromDevice(device - 1, scale), logical - 1) << logical << " at " << scale;
    }
  }
  // In 120ths, not in doubles, where 100 x 1.1 is a hair over 110.
  EXPECT_EQ(DeviceFromLogical(100, 1.1), 110);
  EXPECT_EQ(DeviceFromLogical(1024, 1.5), 1536);
  EXPECT_EQ(DeviceFromLogical(683, 1.5), 1025);  // 1024.5: the pixel the unit begins in
  EXPECT_EQ(LogicalFromDevice(-1, 1.5), -1);
}

TEST(OutputLayout, TheInputRegionCoversEveryPixelThatTakesPresses) {
  struct Case {
    TRect device;
    double scale;
    TRect logical;
  };
  const Case cases[] = {
      {{0, 0, 630, 630}, 1.5, {0, 0, 420, 420}},
      {{1, 1, 1, 1}, 1.5, {0, 0, 2, 2}},  // pixel 1 reaches into units 0 and 1
      {{3, 3, 3, 3}, 1.5, {2, 2, 2, 2}},
      {{155, 155, 110, 110}, 1, {155, 155, 110, 110}},
      {{311, 311, 219, 219}, 2, {155, 155, 110, 110}},
      {{-3, 0, 2, 1}, 2, {-2, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogicalCover(c.device, c.scale), c.logical)
        << c.device.X << "," << c.device.Y << " " << c.device.Width << "x" << c.device.Height
        << " at " << c.scale;
  }
  // Whatever the pixel, the units given cover it.
  for (const double scale : kScales) {
    for (int x = -20; x < 40; ++x) {
      const TRect cover = LogicalCover({x, 0, 1, 1}, scale);
      ASSERT_LE(DeviceFromLogical(cover.X, scale), x) << x << " at " << scale;
      ASSERT_GT(DeviceFromLogical(cover.X + cover.Width, scale), x) << x << " at " << scale;
    }
  }
}

TEST(OutputLayout, AnOutputsModeOverItsLogicalSizeIsItsScale) {
  struct Case {
    int modeWidth, modeHeight, logicalWidth;
    bool turned;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {2880, 1620, 1920, false, 1.5},    {1920, 1080, 1536, false, 1.25},
      {3840, 2160, 1920, false, 2},      {1366, 768, 1366, false, 1},
      {2880, 1620, 1080, true, 1.5},   // a landscape panel turned a quarter
      {2000, 1000, 1333, false, 1.5},  // a logical size rounded by the compositor
      {0, 0, 1920, false, std::nullopt}, {1920, 1080, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleFromMode(c.modeWidth, c.modeHeight, c.logicalWidth, c.turned), c.expected)
        << c.modeWidth << "x" << c.modeHeight << " over " << c.logicalWidth;
  }
}

TEST(OutputLayout, MonitorsAreTheOutputsTimesTheScaleTheirWorkAreaWhatPanelsLeave) {
  const std::vector<TOutputPlace> outputs = {
      Place("HEADLESS-1", {0, 0, 1366, 768}, 1366, 727),    // a 41-unit panel
      Place("HEADLESS-2", {1366, 0, 800, 600}),             // usable area never told
      Place("HEADLESS-3", {0, 768, 640, 480}, 9999, 9999),  // more than the output: the output
  };
  const std::vector<TMonitorArea> atOne = MonitorsOf(outputs, 1);
  ASSERT_EQ(atOne.size(), 3u);
  EXPECT_EQ(atOne[0].Name, "HEADLESS-1");
  EXPECT_EQ(atOne[0].Bounds, (TRect{0, 0, 1366, 768}));
  EXPECT_EQ(atOne[0].WorkArea, (TRect{0, 0, 1366, 727}));
  EXPECT_EQ(atOne[1].WorkArea, (TRect{1366, 0, 800, 600}));
  EXPECT_EQ(atOne[2].WorkArea, (TRect{0, 768, 640, 480}));

  const std::vector<TMonitorArea> atTwo = MonitorsOf(outputs, 2);
  EXPECT_EQ(atTwo[1].Bounds, (TRect{2732, 0, 1600, 1200}));
  EXPECT_EQ(atTwo[0].WorkArea, (TRect{0, 0, 2732, 1454}));

  // At a fraction, outputs side by side stay side by side: no pixel column
  // between them, none in both.
  const std::vector<TMonitorArea> atOneAndAHalf = MonitorsOf(outputs, 1.5);
  EXPECT_EQ(atOneAndAHalf[0].Bounds, (TRect{0, 0, 2049, 1152}));
  EXPECT_EQ(atOneAndAHalf[0].WorkArea, (TRect{0, 0, 2049, 1091}));
  EXPECT_EQ(atOneAndAHalf[1].Bounds, (TRect{2049, 0, 1200, 900}));
  EXPECT_EQ(atOneAndAHalf[2].Bounds, (TRect{0, 1152, 960, 720}));
  for (const double scale : kScales) {
    const std::vector<TMonitorArea> monitors = MonitorsOf(outputs, scale);
    EXPECT_EQ(monitors[0].Bounds.X + monitors[0].Bounds.Width, monitors[1].Bounds.X) << scale;
    EXPECT_EQ(monitors[0].Bounds.Y + monitors[0].Bounds.Height, monitors[2].Bounds.Y) << scale;
  }
}

TEST(OutputLayout, AWindowGoesOnTheOutputThatHoldsItsCentreElseTheNearest) {
  const std::vector<TOutputPlace> outputs = {
      Place("LEFT", {0, 0, 1024, 768}),
      Place("RIGHT", {1024, 0, 1024, 768}),
      Place("FAR", {4000, 2000, 800, 600}),
  };
  struct Case {
    TRect window;
    double scale;
    std::optional<std::size_t> expected;
    const char* why;
  };
  const Case cases[] = {
      {{302, 174, 420, 420}, 1, 0, "wholly on the left"},
      {{700, 174, 420, 420}, 1, 0, "across the edge, its centre on the left"},
      {{814, 174, 420, 420}, 1, 1, "its centre on the first column of the right"},
      {{2200, 300, 420, 420}, 1, 1, "in no output, nearest the right"},
      {{4400, 2400, 420, 420}, 1, 2, "in no output, nearest the far one"},
      {{-5000, -5000, 420, 420}, 1, 0, "far off to the top left"},
      {{2400, 400, 420, 420}, 2, 1, "at scale 2 the left one ends at 2048"},
      {{1200, 400, 630, 630}, 1.5, 0, "at 1.5 the left one ends at 1536"},
      {{1222, 400, 630, 630}, 1.5, 1, "its centre on the first column of the right at 1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputFor(outputs, c.window, c.scale), c.expected) << c.why;
  EXPECT_EQ(OutputFor({}, {0, 0, 420, 420}, 1), std::nullopt) << "no output at all";
}

TEST(OutputLayout, MarginsCountFromTheOutputsCornerAndRoundDownAtAScale) {
  const TOutputPlace right = Place("RIGHT", {1024, 40, 1024, 768});
  struct Case {
    TRect window;
    double scale;
    TOffset margins;
    TOffset origin;  // where those margins put the window back
  };
  const Case cases[] = {
      {{1326, 214, 420, 420}, 1, {302, 174}, {1326, 214}},
      {{1000, 30, 420, 420}, 1, {-24, -10}, {1000, 30}},
      {{2653, 429, 420, 420}, 2, {302, 174}, {2652, 428}},
      {{2047, 79, 420, 420}, 2, {-1, -1}, {2046, 78}},  // down, not towards 0
      {{1990, 322, 630, 630}, 1.5, {302, 174}, {1989, 321}},
      {{1989, 321, 630, 630}, 1.5, {302, 174}, {1989, 321}},
      {{1535, 59, 630, 630}, 1.5, {-1, -1}, {1535, 59}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarginsOn(right, c.window, c.scale), c.margins) << c.window.X << "," << c.window.Y;
    EXPECT_EQ(OriginOf(right, c.margins, c.scale), c.origin) << c.window.X << "," << c.window.Y;
  }
}

// What the gauge does when an output goes: the one rule, then the output the
// new surface is made on, and its margins there.
TEST(OutputLayout, WhenTheGaugesOutputGoesItsNewSurfaceIsWhereTheRulePutsIt) {
  struct Case {
    const char* what;
    std::vector<TOutputPlace> left;  // the outputs that are left
    TRect window;
    std::string output;
    TOffset margins;
  };
  const TRect disc{155, 155, 110, 110};  // the grip, in the window
  const Case cases[] = {
      {"the other output was laid out where it was: the same margins",
       {Place("X11-2", {0, 0, 1024, 768})},
       {302, 174, 420, 420},
       "X11-2",
       {302, 174}},
      {"the other lies to the right: the least move onto it, at its left edge",
       {Place("X11-3", {1100, 40, 1024, 768})},
       {202, 114, 420, 420},
       "X11-3",
       {0, 74}},
      {"a smaller output at the same corner: within its usable area",
       {Place("HDMI-A-1", {0, 0, 800, 600}, 800, 560)},
       {1200, 700, 420, 420},
       "HDMI-A-1",
       {380, 140}},
      {"two are left: the one nearest the disc",
       {Place("DP-1", {0, 0, 1920, 1080}), Place("DP-2", {0, 1080, 1920, 1080})},
       {900, 2300, 420, 420},
       "DP-2",
       {900, 660}},
  };
  for (const Case& c : cases) {
    const std::vector<TMonitorArea> monitors = MonitorsOf(c.left, 1);
    const TRect grip{c.window.X + disc.X, c.window.Y + disc.Y, disc.Width, disc.Height};
    const TRect placed = KeptOnMonitors(c.window, grip, monitors).value_or(c.window);
    const std::optional<std::size_t> index = OutputFor(c.left, placed, 1);
    ASSERT_TRUE(index.has_value()) << c.what;
    EXPECT_EQ(c.left[*index].Name, c.output) << c.what;
    EXPECT_EQ(MarginsOn(c.left[*index], placed, 1), c.margins) << c.what;
  }
}

}  // namespace
