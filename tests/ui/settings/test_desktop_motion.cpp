/*
 * Checks that reduced-motion reports from several sources combine into one value, which is reduced
 * while any source says so. Handlers are called only when that combined value flips, and one may
 * unsubscribe itself mid-call. TApplication's command-line choice, when set, overrides the desktop
 * either way.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ui/forms/application.h"
#include "ui/settings/desktop_motion.h"

namespace {

using ui::TMotionSource;

TEST(DesktopMotion, AnySourceAsksForStillnessAndHandlersHearOnlyChangesOfTheWhole) {
  ui::TDesktopMotion motion;
  int calls = 0;
  motion.Subscribe([&] { ++calls; });
  EXPECT_FALSE(motion.Reduced());
  motion.Report(TMotionSource::XSettings, true);
  EXPECT_TRUE(motion.Reduced());
  // Neither report changes the whole, so calls stays at 1.
  motion.Report(TMotionSource::KdeGlobals, true);  // still reduced: no news
  motion.Report(TMotionSource::XSettings, true);
  EXPECT_EQ(calls, 1);
  motion.Report(TMotionSource::XSettings, false);
  EXPECT_TRUE(motion.Reduced()) << "KDE still asks";
  motion.Report(TMotionSource::KdeGlobals, false);
  EXPECT_FALSE(motion.Reduced());
  EXPECT_EQ(calls, 2);
}

TEST(DesktopMotion, AHandlerMayUnsubscribeItselfWhileItRuns) {
  ui::TDesktopMotion motion;
  int first = 0;
  int second = 0;
  int firstId = 0;
  // firstId is captured by reference, so the handler sees the id Subscribe returned once it runs.
  firstId = motion.Subscribe([&] {
    ++first;
    motion.Unsubscribe(firstId);
  });
  motion.Subscribe([&] { ++second; });
  motion.Report(TMotionSource::BatterySaver, true);
  motion.Report(TMotionSource::BatterySaver, false);
  // The first handler hears only the switch on; the second hears both flips.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(DesktopMotion, TheCommandLineOverridesTheDesktopBothWays) {
  ui::TApplication application;
  struct Case {
    std::optional<bool> Choice;
    bool Desktop;
    bool Reduced;
  };
  // With no choice the desktop decides; a set choice wins in both directions.
  const Case cases[] = {
      {std::nullopt, false, false}, {std::nullopt, true, true}, {true, false, true},
      {true, true, true},           {false, true, false},       {false, false, false},
  };
  for (const Case& c : cases) {
    application.Choices.ReducedMotion = c.Choice;
    application.DesktopMotion().Report(TMotionSource::ClientAreaAnimation, c.Desktop);
    EXPECT_EQ(application.ReducedMotion(), c.Reduced);
  }
}

}  // namespace
