// What the Windows gauge window tells its form about being seen and about its
// display's refresh, from the raw values Windows gives.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "ui/win32/display_refresh.h"
#include "ui/win32/seen_signals.h"

namespace {

using namespace std::chrono_literals;
using ui::win32::SeenSignals;
using ui::win32::THiding;

TEST(RefreshPeriod, IsTheFrequencysPeriodAndUnknownForZeroAndOneHertz) {
  struct Case {
    std::uint32_t Hertz;
    std::optional<std::chrono::nanoseconds> Expected;
  };
  const Case cases[] = {
      {0, std::nullopt},  {1, std::nullopt},     {2, 500ms},  {50, 20ms},
      {60, 16'666'667ns}, {59, 16'949'153ns},    {100, 10ms}, {144, 6'944'444ns},
      {240, 4'166'667ns}, {4'000'000'000u, 0ns},  // a nonsense frequency gives no period worth
                                                  // waiting for
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::win32::RefreshPeriod(c.Hertz), c.Expected) << c.Hertz << " Hz";
  }
}

TEST(DisplayStatusShows, OnlyAnOffDisplayHidesTheGauge) {
  EXPECT_FALSE(ui::win32::DisplayStatusShows(0));
  EXPECT_TRUE(ui::win32::DisplayStatusShows(1));
  EXPECT_TRUE(ui::win32::DisplayStatusShows(2));  // dimmed
  EXPECT_TRUE(ui::win32::DisplayStatusShows(7));  // unknown: keep drawing
}

TEST(NotificationStateHides, OnlyAnExclusiveFullScreenProgramHidesTheGauge) {
  struct Case {
    int State;
    bool Hides;
  };
  // Not present, busy (a borderless full-screen window, over which a topmost
  // one still shows), Direct3D full-screen, presenting, accepting, quiet
  // time, an app's own, and one this program does not know.
  const Case cases[] = {{1, false}, {2, false}, {3, true},  {4, false},
                        {5, false}, {6, false}, {7, false}, {42, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::win32::NotificationStateHides(c.State), c.Hides) << "state " << c.State;
  }
}

TEST(SeenSignals, TellsOnlyChangesOfTheWholeAndNeedsEveryHidingToEnd) {
  SeenSignals seen;
  EXPECT_TRUE(seen.Seen());
  struct Step {
    THiding Hiding;
    bool Holds;
    std::optional<bool> Told;
  };
  const Step steps[] = {
      {THiding::Minimised, false, std::nullopt},  // nothing held it: no news
      {THiding::SessionLocked, true, false},
      {THiding::SessionLocked, true, std::nullopt},   // locked again: no news
      {THiding::DisplayOff, true, std::nullopt},      // already unseen
      {THiding::SessionLocked, false, std::nullopt},  // the display is still off
      {THiding::Cloaked, true, std::nullopt},
      {THiding::DisplayOff, false, std::nullopt},  // still on another desktop
      {THiding::Cloaked, false, true},
      {THiding::Minimised, true, false},
      {THiding::Minimised, false, true},
  };
  int i = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(seen.Set(s.Hiding, s.Holds), s.Told) << "step " << i;
    if (s.Told) {
      EXPECT_EQ(seen.Seen(), *s.Told) << "step " << i;
    }
    ++i;
  }
  EXPECT_TRUE(seen.Seen());
}

TEST(OncePer, LetsTheFirstThroughThenAtMostOncePerInterval) {
  ui::win32::OncePer gate(1s);
  struct Case {
    std::chrono::nanoseconds Now;
    bool Due;
  };
  const Case cases[] = {
      {5s, true},      {5s, false}, {5999ms, false},   {6s, true},
      {6500ms, false}, {9s, true},  {9s + 1ns, false},
  };
  for (const auto& c : cases) EXPECT_EQ(gate.Due(c.Now), c.Due) << c.Now.count() << " ns";
}

}  // namespace
