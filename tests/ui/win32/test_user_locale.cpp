// The gauge writes numbers with the decimal separator of the user's own
// region settings, which Windows keeps apart from the C library's locale.
// The Wine test runs this under a German user locale and says what to
// expect; run on its own it has nothing to compare with and is skipped.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "ui/settings/format_settings.h"
#include "ui/win32/user_locale.h"

namespace {

TEST(UserFormatSettings, TakeTheUsersDecimalSeparatorWhateverTheCLibrarySays) {
  const char* expected = std::getenv("CPU_GAUGE_EXPECT_DECIMAL_SEPARATOR");
  if (expected == nullptr) GTEST_SKIP() << "no user locale to compare with";
  // The C library stays in its "C" locale, as in the program.
  ASSERT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
  const ui::TFormatSettings settings = ui::win32::UserFormatSettings();
  EXPECT_EQ(settings.DecimalSeparator, expected);
  EXPECT_EQ(ui::FormatFixed(2394.5625, 2, settings), std::string("2394") + expected + "56");
}

}  // namespace
