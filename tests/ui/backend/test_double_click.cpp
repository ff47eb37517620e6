/*
 * Tests DoubleClickDetector through ExpectSequence, which feeds one fresh detector a sequence of
 * presses and checks whether each press is reported as a double.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/backend/double_click.h"

namespace {

struct Press {
  int Button;
  std::uint32_t Time;
  int X;
  int Y;
  bool ExpectDouble;
};

void ExpectSequence(std::initializer_list<Press> presses) {
  ui::DoubleClickDetector detector;
  int index = 0;
  for (const Press& p : presses) {
    EXPECT_EQ(detector.Press(p.Button, p.Time, p.X, p.Y), p.ExpectDouble) << "press " << index;
    ++index;
  }
}

TEST(DoubleClickDetector, TheSecondCloseSamePressIsDouble) {
  // 400 ms apart and 4 pixels off on each axis still counts as a double.
  ExpectSequence({{1, 1000, 100, 100, false}, {1, 1400, 104, 96, true}});
}

TEST(DoubleClickDetector, TooLateTooFarOrAnotherButtonIsNot) {
  // One more millisecond, one more pixel, or a different button each breaks the pair.
  ExpectSequence({{1, 1000, 100, 100, false}, {1, 1401, 100, 100, false}});
  ExpectSequence({{1, 1000, 100, 100, false}, {1, 1100, 105, 100, false}});
  ExpectSequence({{1, 1000, 100, 100, false}, {3, 1100, 100, 100, false}});
}

// A reported double resets the detector, so the third press counts as a first press again.
TEST(DoubleClickDetector, AThirdPressStartsANewPair) {
  ExpectSequence({{1, 1000, 10, 10, false},
                  {1, 1100, 10, 10, true},
                  {1, 1200, 10, 10, false},
                  {1, 1300, 10, 10, true}});
}

TEST(DoubleClickDetector, CountsAcrossTheServerClockWrapping) {
  // Times are unsigned 32-bit, so 0x00000010 comes 0x110 = 272 ms after 0xFFFFFF00.
  ExpectSequence({{2, 0xFFFFFF00u, 5, 5, false}, {2, 0x00000010u, 5, 5, true}});
}

}  // namespace
