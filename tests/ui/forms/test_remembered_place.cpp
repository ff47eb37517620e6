/*
 * Tests how remembered window places are written as text and read back, and how a place relates to
 * monitors. Formatting and parsing must round-trip, a text with any flaw must give no places and
 * an error, and WithPlaceFirst puts the newest place first in place of its monitor's old one.
 * PlaceOf records a window as an offset from the work area of the monitor under the grip, and
 * MonitorOf with PlacedAt turn such a place back into a rectangle.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/forms/remembered_place.h"

namespace {

using ui::TRememberedPlace;

TEST(RememberedPlaces, ReadBackWhatWasWrittenNamesWithSpacesAndNegativeOffsetsToo) {
  // Names with spaces or backslashes, and negative offsets, must come back unchanged.
  const std::vector<TRememberedPlace> places{{"DP-1", 1920, 1080, 1350, 540},
                                             {"\\\\.\\DISPLAY2", 1280, 1024, -100, -20},
                                             {"Some Monitor 2", 800, 600, 0, 0}};
  const ui::TRememberedPlaces read = ui::ParseRememberedPlaces(ui::FormatRememberedPlaces(places));
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Places, places);
}

TEST(RememberedPlaces, AMalformedTextHoldsNoPlaceAndSaysWhy) {
  // Twenty thousand digits, too long for any field.
  const std::string huge(20000, '1');
  // The length 11 is passed so that the embedded zero bytes reach the parser.
  const std::string binary(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0\n",
      11);
  // Apart from the empty text, each case breaks the line "1920x1080 1350 540 DP-1\n" in one way:
  // cut short, a missing or bad field, a sign, a doubled space, a control byte, a blank line, or a
  // CR before the LF.
  const char* cases[] = {
      "",
      "1920x1080 1350 540 DP-1",  // cut off before its newline
      "1920x1080 1350 540\n",     // no name
      "1920x1080 1350 540 \n",
      "1920x 1350 540 DP-1\n",
      "-1920x1080 1350 540 DP-1\n",
      "1920x-1080 1350 540 DP-1\n",
      "0x1080 1350 540 DP-1\n",
      "1920x1080 99999999999 540 DP-1\n",
      "1920x1080 1350 540 DP\x01-1\n",
      "1920x1080 1350 540 DP-1\n\n",
      "1920x1080  1350 540 DP-1\n",
      "1920x1080 +1350 540 DP-1\n",
      "1920x1080 1350 540 DP-1\r\n",
  };
  for (const char* text : cases) {
    const ui::TRememberedPlaces read = ui::ParseRememberedPlaces(text);
    EXPECT_TRUE(read.Places.empty()) << text;
    EXPECT_FALSE(read.Error.empty()) << text;
  }
  EXPECT_FALSE(ui::ParseRememberedPlaces(huge + "\n").Error.empty());
  EXPECT_FALSE(ui::ParseRememberedPlaces(binary).Error.empty());
}

TEST(RememberedPlaces, TheLatestPlaceComesFirstAndReplacesItsMonitorsOldOne) {
  std::vector<TRememberedPlace> places{{"a", 100, 100, 1, 1}, {"b", 100, 100, 2, 2}};
  // b keeps its single entry, with the new offsets, and moves ahead of a.
  places = ui::WithPlaceFirst(places, {"b", 100, 100, 3, 3});
  const std::vector<TRememberedPlace> expected{{"b", 100, 100, 3, 3}, {"a", 100, 100, 1, 1}};
  EXPECT_EQ(places, expected);
  // The same name at another size is another monitor.
  places = ui::WithPlaceFirst(places, {"a", 200, 100, 4, 4});
  // Three entries: the 200x100 a is added beside the 100x100 a.
  EXPECT_EQ(places.size(), 3u);
}

TEST(RememberedPlaces, APlaceIsAnOffsetFromTheWorkAreaOfTheMonitorHoldingTheGrip) {
  const std::vector<ui::TMonitorArea> monitors{
      {"DP-1", {0, 0, 1920, 1080}, {0, 30, 1920, 1050}},
      {"DP-2", {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}};
  // The grip at 2110,510 is on DP-2, whose work area starts at 1920,0, so the window at 1900,300
  // is stored as -20,300 with DP-2's 1280x1024 size; a grip at 5000,5000 is on no monitor and
  // gives no place.
  const auto place = ui::PlaceOf({1900, 300, 420, 420}, 2110, 510, monitors);
  ASSERT_TRUE(place);
  EXPECT_EQ(*place, (TRememberedPlace{"DP-2", 1280, 1024, -20, 300}));
  EXPECT_FALSE(ui::PlaceOf({0, 0, 420, 420}, 5000, 5000, monitors));

  const TRememberedPlace onFirst{"DP-1", 1920, 1080, 100, 50};
  ASSERT_EQ(ui::MonitorOf(onFirst, monitors), &monitors[0]);
  // DP-1's work area starts at 0,30, so the offset 100,50 puts the window at 100,80.
  EXPECT_EQ(ui::PlacedAt(onFirst, monitors[0], 420, 420), (ui::TRect{100, 80, 420, 420}));
  // A matching name at another size is not that monitor.
  EXPECT_EQ(ui::MonitorOf({"DP-1", 1024, 768, 0, 0}, monitors), nullptr);
}

}  // namespace
