// Whether the focused window hides the gauge: full-screen, stacked above it,
// and over all of it that is on the screen.

#include <gtest/gtest.h>

#include <vector>

#include "ui/x11/window_sight.h"

namespace {

using ui::TRect;
using ui::x11::FullScreenCover;

// Each case fills a fresh FullScreenCover and expects HidesGauge true only when the active window
// is full-screen, stacked above the gauge and covers all of the gauge that lies on the screen. The
// gauge at x -210 spans -210 to 210; only 0 to 210 is on the screen and the left monitor covers
// it, so it hides. At x 1166 it reaches 1586, and 220 of its columns show on the right monitor.
TEST(FullScreenCover, HidesTheGaugeOnlyFullScreenAboveItAndOverAllOfItThatShows) {
  const TRect screen{0, 0, 2732, 768};  // two monitors of 1366 x 768 side by side
  const TRect left{0, 0, 1366, 768};
  const TRect right{1366, 0, 1366, 768};
  struct Case {
    const char* what;
    bool fullScreen;
    bool above;
    TRect active;
    TRect gauge;
    bool hides;
  };
  const Case cases[] = {
      {"full-screen over it", true, true, left, {473, 174, 420, 420}, true},
      {"full-screen on the other monitor", true, true, right, {473, 174, 420, 420}, false},
      {"across both monitors, half of it shows", true, true, left, {1166, 174, 420, 420}, false},
      {"half of it off the screen, the rest covered",
       true,
       true,
       left,
       {-210, 174, 420, 420},
       true},
      {"wholly off the screen", true, true, left, {-500, 174, 420, 420}, false},
      {"full-screen but stacked below it", true, false, left, {473, 174, 420, 420}, false},
      {"above it but not full-screen", false, true, left, {473, 174, 420, 420}, false},
      {"a full-screen window smaller than its monitor",
       true,
       true,
       {0, 0, 800, 600},
       {473, 174, 420, 420},
       false},
  };
  for (const Case& c : cases) {
    // Built anew per case, so no field set for one case carries into the next.
    FullScreenCover cover;
    cover.ActiveFullScreen = c.fullScreen;
    cover.ActiveAbove = c.above;
    cover.Active = c.active;
    cover.Gauge = c.gauge;
    cover.Screen = screen;
    EXPECT_EQ(ui::x11::HidesGauge(cover), c.hides) << c.what;
  }
}

TEST(FullScreenCover, StackingCountsOnlyWhereTheListHoldsBoth) {
  const std::vector<xcb_window_t> stacking{0x100, 0x200, 0x300};  // bottom to top
  // StackedAbove(list, upper, lower) is expected true only when both windows are in the list and
  // the first comes later in it, the list running bottom to top.
  EXPECT_TRUE(ui::x11::StackedAbove(stacking, 0x300, 0x100));
  EXPECT_FALSE(ui::x11::StackedAbove(stacking, 0x100, 0x300));
  // A window is never above itself.
  EXPECT_FALSE(ui::x11::StackedAbove(stacking, 0x200, 0x200));
  EXPECT_FALSE(ui::x11::StackedAbove(stacking, 0x400, 0x100)) << "not managed";
  EXPECT_FALSE(ui::x11::StackedAbove(stacking, 0x300, 0x400)) << "the gauge not managed";
  EXPECT_FALSE(ui::x11::StackedAbove({}, 0x300, 0x100));
}

}  // namespace
