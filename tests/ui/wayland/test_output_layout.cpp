// The outputs as monitors in the window's coordinates, the output a window
// goes on, and its margins there; and, with the one rule of placement,
// where the gauge's surface is made again when its output goes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/backend/placement.h"
#include "ui/wayland/output_layout.h"

namespace {

using ui::KeptOnMonitors;
using ui::TMonitorArea;
using ui::TRect;
using ui::wayland::LogicalFromMode;
using ui::wayland::MarginsOn;
using ui::wayland::MonitorsOf;
using ui::wayland::OriginOf;
using ui::wayland::OutputFor;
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
}

TEST(OutputLayout, AWindowGoesOnTheOutputThatHoldsItsCentreElseTheNearest) {
  const std::vector<TOutputPlace> outputs = {
      Place("LEFT", {0, 0, 1024, 768}),
      Place("RIGHT", {1024, 0, 1024, 768}),
      Place("FAR", {4000, 2000, 800, 600}),
  };
  struct Case {
    TRect window;
    int scale;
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
  };
  for (const Case& c : cases) EXPECT_EQ(OutputFor(outputs, c.window, c.scale), c.expected) << c.why;
  EXPECT_EQ(OutputFor({}, {0, 0, 420, 420}, 1), std::nullopt) << "no output at all";
}

TEST(OutputLayout, MarginsCountFromTheOutputsCornerAndRoundDownAtAScale) {
  const TOutputPlace right = Place("RIGHT", {1024, 40, 1024, 768});
  struct Case {
    TRect window;
    int scale;
    TOffset margins;
    TOffset origin;  // where those margins put the window back
  };
  const Case cases[] = {
      {{1326, 214, 420, 420}, 1, {302, 174}, {1326, 214}},
      {{1000, 30, 420, 420}, 1, {-24, -10}, {1000, 30}},
      {{2653, 429, 420, 420}, 2, {302, 174}, {2652, 428}},
      {{2047, 79, 420, 420}, 2, {-1, -1}, {2046, 78}},  // down, not towards 0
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
