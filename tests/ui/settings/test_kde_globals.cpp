/*
 * Checks that KdeAnimationDurationFactor returns AnimationDurationFactor only from a group headed
 * exactly [KDE], tolerating CRLF, spaces around the value, [$i] markers and leading whitespace,
 * with a later [KDE] group overriding an earlier one. Comments, other groups, an unclosed header,
 * empty, comma, negative, nan, inf or trailing-character values, and empty text all give nullopt.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/settings/kde_globals.h"

namespace {

TEST(KdeGlobals, ReadsTheFactorOfTheKdeGroupOnly) {
  struct Case {
    const char* Text;
    std::optional<double> Factor;
  };
  const Case cases[] = {
      {"[KDE]\nAnimationDurationFactor=0\n", 0.0},
      {"[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=0.5\nLookAndFeel=x\n", 0.5},
      {"[KDE]\r\nAnimationDurationFactor = 0 \r\n", 0.0},
      {"[KDE][$i]\nAnimationDurationFactor=0\n", 0.0},
      {"[KDE]\nAnimationDurationFactor[$i]=0\n", 0.0},
      {"[KDE]\nAnimationDurationFactor=1\n[KDE]\nAnimationDurationFactor=0", 0.0},
      {"  [KDE]\n\tAnimationDurationFactor=2", 2.0},
      {"[KDE]\n# AnimationDurationFactor=0\n", std::nullopt},
      {"[General]\nAnimationDurationFactor=0\n", std::nullopt},
      {"[KDE][Other]\nAnimationDurationFactor=0\n", std::nullopt},
      {"[KDE Other]\nAnimationDurationFactor=0\n", std::nullopt},
      {"AnimationDurationFactor=0\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactors=0\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=0,5\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=nan\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=inf\n", std::nullopt},
      {"[KDE]\nAnimationDurationFactor=0x\n", std::nullopt},
      {"[KDE\nAnimationDurationFactor=0\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::KdeAnimationDurationFactor(c.Text), c.Factor) << c.Text;
  }
}

TEST(KdeGlobals, AFileLargerThanAnyKdeWritesSaysNothing) {
  std::string text = "[KDE]\nAnimationDurationFactor=0\n";
  // The '#' padding runs one byte past kKdeGlobalsMaxBytes while a valid key stays at the start,
  // so nullopt here can only come from the size limit.
  text.resize(ui::kKdeGlobalsMaxBytes + 1, '#');
  EXPECT_EQ(ui::KdeAnimationDurationFactor(text), std::nullopt);
}

}  // namespace
