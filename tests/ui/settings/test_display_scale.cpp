/*
 * Checks the converters that turn each source's DPI format into device pixels per logical pixel.
 * The formats are plain DPI over 96, XSettings DPI counted in 1024ths, a fraction of 120, and
 * Xft.dpi read from X resources text. Malformed, zero, negative or out-of-range input gives
 * nullopt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "ui/settings/display_scale.h"

namespace {

TEST(DisplayScale, EachSourceGivesDevicePixelsPerLogicalPixel) {
  EXPECT_EQ(ui::ScaleFromDpi(96), 1.0);
  EXPECT_EQ(ui::ScaleFromDpi(144), 1.5);
  EXPECT_EQ(ui::ScaleFromDpi(192), 2.0);
  // 196608 is 192 * 1024 and 147456 is 144 * 1024.
  EXPECT_EQ(ui::ScaleFromXSettingsDpi(96 * 1024), 1.0);
  EXPECT_EQ(ui::ScaleFromXSettingsDpi(196608), 2.0);
  EXPECT_EQ(ui::ScaleFromXSettingsDpi(147456), 1.5);
  // 150 / 120 gives 1.25.
  EXPECT_EQ(ui::ScaleFromFractional120(120), 1.0);
  EXPECT_EQ(ui::ScaleFromFractional120(150), 1.25);
  EXPECT_EQ(ui::ScaleFromFractional120(180), 1.5);
  EXPECT_EQ(ui::ScaleFromXResources("Xft.dpi:\t192\n"), 2.0);
  // Xft.dpi is found among other resources; spaces around the key and colon and a decimal value
  // are accepted.
  EXPECT_EQ(ui::ScaleFromXResources("Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n"), 1.25);
  EXPECT_EQ(ui::ScaleFromXResources("  Xft.dpi :  144.0  "), 1.5);
  // As Xlib reads the database, the last of two settings holds.
  EXPECT_EQ(ui::ScaleFromXResources("Xft.dpi: 96\nXft.dpi: 192\n"), 2.0);
}

TEST(DisplayScale, MalformedOrAbsentInputSaysNothing) {
  for (const double dpi : {0.0, -96.0, 24.0, 2000.0}) {
    EXPECT_EQ(ui::ScaleFromDpi(dpi), std::nullopt) << dpi;
  }
  // -1 asks for the default; a manager that publishes 0 publishes nothing.
  for (const std::int32_t value : {-1, 0, 1, 20 * 1024, 1 << 30}) {
    // 1 and 20 * 1024 are too low for the XSettings format, and 1 << 30 is too high.
    EXPECT_EQ(ui::ScaleFromXSettingsDpi(value), std::nullopt) << value;
  }
  for (const std::uint32_t value : {0u, 30u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ui::ScaleFromFractional120(value), std::nullopt) << value;
  }
  // The last view is 13 bytes long, so the NUL and the "92" after it are part of the text and must
  // make it fail.
  for (const std::string_view text : std::initializer_list<std::string_view>{
           "", "Xft.dpi", "Xft.dpi:", "Xft.dpi: ninety-six", "Xft.dpi: 192px", "Xft.dpi: 1e2",
           "Xft.dpi: -192", "Xft.dpi: 0", "Xft.dpix: 192", "xft.DPI: 192", "Xft.dpi: 192.5.1",
           "Xft.dpi: \xff\xfe",
           std::string_view("Xft.dpi: 1\0"
                            "92",
                            13)}) {
    EXPECT_EQ(ui::ScaleFromXResources(text), std::nullopt) << text;
  }
  // A later line that makes no sense leaves no earlier value standing.
  EXPECT_EQ(ui::ScaleFromXResources("Xft.dpi: 192\nXft.dpi: x\n"), std::nullopt);
}

}  // namespace
