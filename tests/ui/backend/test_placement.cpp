/*
 * Tests the placement helpers that work on TRect values written as X, Y, Width, Height. They cover
 * rounding halves to even, centring a 420 square in an area, choosing the primary work area from
 * whatever is known, trimming monitors to the desktop work area, and pulling a window back when
 * its grip leaves the monitors. Every test is table-driven and calls pure functions, so no
 * application or window is involved.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ui/backend/placement.h"

namespace {

using ui::TRect;

struct RoundingCase {
  double Value;
  int Expected;
};

// Halves go to the even neighbour in both signs, so -2.5 gives -2 and -1.5 gives -2. Other values
// go to the nearest integer.
TEST(RoundHalfToEven, RoundsHalvesToTheEvenNeighbourAndTheRestToNearest) {
  const RoundingCase cases[] = {
      {472.5, 472}, {473.5, 474}, {0.5, 0},     {1.5, 2},       {-0.5, 0},    {-1.5, -2},
      {-2.5, -2},   {472.4, 472}, {472.6, 473}, {-472.6, -473}, {154.0, 154}, {0.0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::RoundHalfToEven(c.Value), c.Expected) << "value " << c.Value;
  }
}

struct CentringCase {
  TRect Area;
  TRect Expected;
};

// The corner is area.X + (area.Width - 420) / 2 rounded half to even. For example, 1920 + (1280 -
// 420) / 2 = 2350, and (1024 - 420) / 2 = 302.
TEST(CentredIn, PlacesA420SquareWithHalvesRoundedToEven) {
  const CentringCase cases[] = {
      // 1365 wide: 472.5 -> 472; 1366 wide: 473 exactly.
      {{0, 0, 1365, 768}, {472, 174, 420, 420}},
      {{0, 0, 1366, 768}, {473, 174, 420, 420}},
      // An odd height above a bottom panel: 728 rows -> 154; 729 -> 154.5 -> 154.
      {{0, 0, 1365, 728}, {472, 154, 420, 420}},
      {{0, 0, 1366, 729}, {473, 154, 420, 420}},
      // A work area that does not start at 0 (a left panel, a second monitor).
      {{41, 0, 1325, 768}, {494, 174, 420, 420}},  // 452.5 + 41 = 493.5 -> 494
      {{1920, 0, 1280, 1024}, {2350, 302, 420, 420}},
      // Smaller than the window: the corner goes before the area's own corner.
      {{0, 0, 300, 300}, {-60, -60, 420, 420}},
      {{0, 0, 301, 301}, {-60, -60, 420, 420}},  // -59.5 -> -60
  };
  for (const auto& c : cases) {
    const TRect area = c.Area;
    EXPECT_EQ(ui::CentredIn(area, 420, 420), c.Expected)
        << "area " << area.X << "," << area.Y << " " << area.Width << "x" << area.Height;
  }
}

// The result is the overlap of the primary monitor and the work area: x 1280..3200, y 0..1040.
TEST(PrimaryWorkArea, IsThePrimaryMonitorLessTheDockedBars) {
  const TRect screen{0, 0, 3200, 1080};
  const TRect primary{1280, 0, 1920, 1080};
  const TRect workArea{0, 0, 3200, 1040};  // a 40-pixel bottom panel across both
  EXPECT_EQ(ui::PrimaryWorkArea(primary, workArea, screen), (TRect{1280, 0, 1920, 1040}));
}

// A monitor alone is used as it is. A work area alone is used as it is. With neither, the whole
// screen is used. An empty work area with no monitor also falls back to the screen.
TEST(PrimaryWorkArea, UsesWhateverIsKnownAndTheScreenWhenNothingIs) {
  const TRect screen{0, 0, 1366, 768};
  const TRect monitor{0, 0, 1024, 768};
  const TRect workArea{0, 24, 1366, 744};
  EXPECT_EQ(ui::PrimaryWorkArea(monitor, std::nullopt, screen), monitor);
  EXPECT_EQ(ui::PrimaryWorkArea(std::nullopt, workArea, screen), workArea);
  EXPECT_EQ(ui::PrimaryWorkArea(std::nullopt, std::nullopt, screen), screen);
  // A work area that misses the monitor entirely says nothing about it.
  EXPECT_EQ(ui::PrimaryWorkArea(monitor, TRect{2000, 0, 100, 100}, screen), monitor);
  EXPECT_EQ(ui::PrimaryWorkArea(std::nullopt, TRect{0, 0, 0, 0}, screen), screen);
}

// Each monitor is intersected with the work area. The first monitor keeps rows 30..1024, which is
// a height of 994. With no work area, the monitors come back unchanged.
TEST(MonitorWorkAreas, CutsEachMonitorByTheDesktopWorkArea) {
  const std::vector<TRect> monitors{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  const TRect workArea{0, 30, 3200, 1050};  // a top panel of 30
  const std::vector<TRect> expected{{0, 30, 1280, 994}, {1280, 30, 1920, 1050}};
  EXPECT_EQ(ui::MonitorWorkAreas(monitors, workArea), expected);
  EXPECT_EQ(ui::MonitorWorkAreas(monitors, std::nullopt), monitors);
}

// The gauge: a 420 square window held by a 110 disc at its centre.
TRect GripOf(const TRect& window) { return {window.X + 155, window.Y + 155, 110, 110}; }

struct KeepCase {
  const char* Name;
  std::vector<ui::TMonitorArea> Monitors;
  TRect Window;
  std::optional<TRect> Expected;
};

// Judging by the cases, the window stays where it is while the grip lies wholly on a single
// monitor; straddling two counts as off. Otherwise it is clamped into the nearest monitor's work
// area. When the shrunken mode is 1024x768, the corner becomes 1024 - 420 = 604 and 768 - 420 =
// 348. An area smaller than the window takes the window's corner onto its own, and an empty
// monitor list gives nullopt.
TEST(KeptOnMonitors, MovesOnlyAWindowWhoseGripLeftEveryMonitorAndByTheLeastDistance) {
  const ui::TMonitorArea big{"DP-1", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  const ui::TMonitorArea small{"DP-1", {0, 0, 1024, 768}, {0, 0, 1024, 768}};
  const ui::TMonitorArea panelled{"DP-1", {0, 0, 1024, 768}, {0, 32, 1024, 736}};
  const ui::TMonitorArea right{"HDMI-1", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
  const ui::TMonitorArea left{"HDMI-1", {-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}};
  const KeepCase cases[] = {
      {"disc wholly on the screen, window past its edge",
       {big},
       {1600, 800, 420, 420},
       std::nullopt},
      {"mode shrank under the disc", {small}, {982, 540, 420, 420}, TRect{604, 348, 420, 420}},
      {"a top panel appeared over the window",
       {panelled},
       {300, -200, 420, 420},
       TRect{300, 32, 420, 420}},
      {"disc on the second monitor", {big, right}, {2500, 300, 420, 420}, std::nullopt},
      {"second monitor unplugged", {big}, {2500, 300, 420, 420}, TRect{1500, 300, 420, 420}},
      {"the disc straddles two monitors",
       {big, right},
       {1700, 300, 420, 420},
       TRect{1500, 300, 420, 420}},
      {"nearest is a monitor left of the origin",
       {left, small},
       {-1700, 500, 420, 420},
       TRect{-1280, 500, 420, 420}},
      {"a work area smaller than the window",
       {{"x", {0, 0, 300, 200}, {0, 0, 300, 200}}},
       {500, 500, 420, 420},
       TRect{0, 0, 420, 420}},
      {"no monitors at all: nothing to move to", {}, {5000, 5000, 420, 420}, std::nullopt},
  };
  for (const KeepCase& c : cases) {
    EXPECT_EQ(ui::KeptOnMonitors(c.Window, GripOf(c.Window), c.Monitors), c.Expected) << c.Name;
  }
}

// At x 150 the point is 51 pixels past a's last column, 99, and 50 before b's first, 200, so b is
// nearer. A point two billion pixels out still resolves to a. MonitorHolding finds only a monitor
// containing the point: 150 lies in the gap, while 299,99 is b's last pixel.
TEST(MonitorNearest, PicksTheClosestRectangleAndTheFirstOfEquals) {
  const std::vector<ui::TMonitorArea> monitors{
      {"a", {0, 0, 100, 100}, {}}, {"b", {200, 0, 100, 100}, {}}, {"gone", {0, 0, 0, 0}, {}}};
  EXPECT_EQ(ui::MonitorNearest(monitors, 50, 50)->Name, "a");
  EXPECT_EQ(ui::MonitorNearest(monitors, 180, 50)->Name, "b");
  EXPECT_EQ(ui::MonitorNearest(monitors, 150, 50)->Name, "b");  // 51 pixels from a, 50 from b
  EXPECT_EQ(ui::MonitorNearest(monitors, -2000000000, 2000000000)->Name, "a");
  EXPECT_EQ(ui::MonitorNearest({}, 0, 0), nullptr);
  EXPECT_EQ(ui::MonitorHolding(monitors, 150, 50), nullptr);
  EXPECT_EQ(ui::MonitorHolding(monitors, 299, 99)->Name, "b");
}

}  // namespace
