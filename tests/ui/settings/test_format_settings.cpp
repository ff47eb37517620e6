/*
 * Checks that FormatFixed rounds a double to a given number of decimals and writes it with the
 * settings' separator and no digit grouping, whatever locale is in force. It also checks that
 * FormatSettingsFromLocale reads the separator from LC_NUMERIC at the moment it is called.
 * NumericLocale switches LC_NUMERIC for one scope and puts it back on exit, so settings taken
 * inside a block can still be checked after the locale is restored.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "ui/settings/format_settings.h"

namespace {

TEST(FormatFixed, RoundsToTheDecimalsWithTheGivenSeparatorAndNoGrouping) {
  const ui::TFormatSettings point;
  const ui::TFormatSettings comma{","};
  const ui::TFormatSettings arabic{"\u066B"};  // a separator of several bytes in UTF-8
  struct Case {
    double value;
    // A reference, not a copy: point, comma and arabic outlive the loop, so each Case in the list
    // can point at them.
    const ui::TFormatSettings& settings;
    std::string expected;
  };
  for (const Case& c : {
           // The largest double has 309 digits before the point, so the first 309 characters of
           // std::to_string's fixed output are its whole integer part, and the expected text adds
           // two zeros; 1999.996 checks that rounding carries into a new thousands digit.
           Case{2394.4567, point, "2394.46"},
           Case{2394.4567, comma, "2394,46"},
           Case{2394.4567, arabic, "2394\u066B46"},
           Case{0, point, "0.00"},
           Case{1999.996, comma, "2000,00"},
           Case{1234567.891, point, "1234567.89"},
           Case{0.005, point, "0.01"},  // 0.005 is stored a little above itself
           Case{-3.14159, comma, "-3,14"},
           Case{std::numeric_limits<double>::max(), point,
                std::to_string(std::numeric_limits<double>::max()).substr(0, 309) + ".00"},
       }) {
    EXPECT_EQ(ui::FormatFixed(c.value, 2, c.settings), c.expected) << c.value;
  }
  EXPECT_EQ(ui::FormatFixed(7.5, 0, point), "8");
  // A negative count of decimals behaves as zero here, so 7.25 gives "7" with no separator.
  EXPECT_EQ(ui::FormatFixed(7.25, -3, point), "7");
}

TEST(FormatFixed, ValuesThatAreNotNumbersGiveAWordNotACrash) {
  const ui::TFormatSettings point;
  EXPECT_EQ(ui::FormatFixed(std::nan(""), 2, point), "NaN");
  EXPECT_EQ(ui::FormatFixed(std::numeric_limits<double>::infinity(), 2, point), "INF");
  EXPECT_EQ(ui::FormatFixed(-std::numeric_limits<double>::infinity(), 2, point), "-INF");
}

/// Switches LC_NUMERIC for one test and back.
class NumericLocale {
 public:
  // saved_ is declared before ok_, so it is initialised first and copies the old name before the
  // switch; the copy is needed because the next setlocale call may overwrite the returned string.
  // ok_ is false when the named locale is missing, and LC_NUMERIC is then left as it was.
  explicit NumericLocale(const char* name)
      : saved_(std::setlocale(LC_NUMERIC, nullptr)), ok_(std::setlocale(LC_NUMERIC, name)) {}
  ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool Ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_;
};

TEST(FormatSettingsFromLocale, CLocaleGivesAFullStop) {
  NumericLocale c("C");
  EXPECT_EQ(ui::FormatSettingsFromLocale().DecimalSeparator, ".");
}

TEST(FormatSettingsFromLocale, CommaLocaleGivesACommaAndLaterChangesDoNotReachTheText) {
  ui::TFormatSettings settings;
  {
    NumericLocale german("de_DE.UTF-8");
    if (!german.Ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    settings = ui::FormatSettingsFromLocale();
    EXPECT_EQ(settings.DecimalSeparator, ",");
    // The writer ignores the locale in force: only the settings decide.
    EXPECT_EQ(ui::FormatFixed(1.5, 2, ui::TFormatSettings{}), "1.50");
  }
  // The locale was restored when the block ended, yet the settings still hold the comma they took
  // inside it.
  EXPECT_EQ(ui::FormatFixed(1.5, 2, settings), "1,50");
}

}  // namespace
