/*
 * Checks the X11 refresh helpers: the rate of a RandR mode from its timings, the frame period of
 * the slowest display under a window, and when SightSignals counts the window as seen.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ui/x11/refresh_rate.h"
#include "ui/x11/window_sight.h"

namespace {

using namespace std::chrono_literals;
using ui::x11::CrtcRefresh;

xcb_randr_mode_info_t Mode(std::uint32_t dotClock, std::uint16_t htotal, std::uint16_t vtotal,
                           std::uint32_t flags = 0) {
  xcb_randr_mode_info_t mode{};
  mode.dot_clock = dotClock;
  mode.htotal = htotal;
  mode.vtotal = vtotal;
  mode.mode_flags = flags;
  return mode;
}

// The rate is the dot clock over htotal times vtotal: 85,250,000 / (1784 x 798) = 59.881 Hz. A
// doubled scan halves it (25,175,000 / 420,000 = 59.94, so 29.97), interlacing doubles it (30
// becomes 60), and a zero clock or zero totals give 0.
TEST(ModeRefreshHertz, IsTheDotClockOverAWholeFrameCorrectedForScanKind) {
  struct Case {
    const char* mode;
    xcb_randr_mode_info_t info;
    double hertz;
  };
  const Case cases[] = {
      {"1366x768 cvt", Mode(85'250'000, 1784, 798), 59.8811},
      {"1920x1080 cea", Mode(148'500'000, 2200, 1125), 60.0},
      {"doubled scan", Mode(25'175'000, 800, 525, XCB_RANDR_MODE_FLAG_DOUBLE_SCAN), 29.9702},
      {"interlaced", Mode(74'250'000, 2200, 1125, XCB_RANDR_MODE_FLAG_INTERLACE), 60.0},
      {"a virtual server's mode", Mode(0, 1366, 768), 0},
      {"no timing at all", Mode(85'250'000, 0, 0), 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ui::x11::ModeRefreshHertz(c.info), c.hertz, 1e-3) << c.mode;
}

// Only crtcs the window overlaps count. The lowest rate wins, 60 Hz giving 16,666,667 ns, but one
// overlapped crtc at 0 Hz makes the period unknown, as does no overlap. The window at y 900
// reaches 1320, over both the 144 Hz crtc and the silent one below it.
TEST(SlowestRefreshUnder, TakesTheSlowestDisplayTheWindowOverlaps) {
  const std::vector<CrtcRefresh> crtcs = {
      {{0, 0, 1920, 1080}, 144}, {{1920, 0, 1920, 1080}, 60}, {{0, 1080, 1920, 1080}, 0}};
  struct Case {
    const char* where;
    ui::TRect window;
    std::optional<std::chrono::nanoseconds> period;
  };
  const Case cases[] = {
      {"on the fast one", {100, 100, 420, 420}, 6'944'444ns},
      {"on the slow one", {2000, 100, 420, 420}, 16'666'667ns},
      {"across both", {1700, 100, 420, 420}, 16'666'667ns},
      {"on one that does not say", {100, 1200, 420, 420}, std::nullopt},
      {"across a fast one and one that does not say", {100, 900, 420, 420}, std::nullopt},
      {"off every display", {5000, 5000, 420, 420}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::x11::SlowestRefreshUnder(crtcs, c.window), c.period) << c.where;
  EXPECT_EQ(ui::x11::SlowestRefreshUnder({}, {0, 0, 420, 420}), std::nullopt);
}

TEST(SightSignals, AnyReasonHidesTheWindowButCoverIsTrustedOnlyWithoutACompositor) {
  using ui::x11::SightSignals;
  EXPECT_TRUE(SightSignals{}.Seen());
  EXPECT_FALSE(SightSignals{.ScreenSaverOn = true}.Seen());
  EXPECT_FALSE(SightSignals{.DisplayOff = true}.Seen());
  EXPECT_FALSE(SightSignals{.Withdrawn = true}.Seen());
  EXPECT_FALSE(SightSignals{.Hidden = true}.Seen());
  EXPECT_FALSE(SightSignals{.FullyObscured = true}.Seen());
  // FullyObscured alone hides the window, but not once Composited is set; the other reasons hide
  // it either way.
  EXPECT_TRUE((SightSignals{.FullyObscured = true, .Composited = true}.Seen()));
  EXPECT_FALSE((SightSignals{.ScreenSaverOn = true, .Composited = true}.Seen()));
}

}  // namespace
