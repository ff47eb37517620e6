// What the pango text engine is handed: the family list and the text.

#include <gtest/gtest.h>

#include "ui/pango/pango_text.h"

namespace ui {
namespace {

TEST(PangoText, NamesTheFallbackFaceAndCleansTheText) {
  EXPECT_EQ(FamilyWithFallback("Segoe UI Semilight"), "Segoe UI Semilight,sans-serif");
  EXPECT_EQ(FamilyWithFallback(""), "sans-serif");
  EXPECT_EQ(FamilyWithFallback("A,B"), "A B,sans-serif");
  EXPECT_EQ(NormalisedText("CPU\r\n1.00 MHz\r\n5%"), "CPU\n1.00 MHz\n5%");
  EXPECT_EQ(NormalisedText("a\xFF"
                           "b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace ui
