// What a key or a pointer button means is decided once for every window
// system; each gives only its own codes.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "ui/backend/input_codes.h"

namespace {

using ui::TMenuKey;
using ui::TMouseButton;

// Each menu key is given by two keysyms, and both map to the same TMenuKey. Any other keysym, zero
// included, gives Other.
TEST(MenuKeyOfKeysym, MapsTheMenusKeysAndTheKeypadsAlikeAndNothingElse) {
  const struct {
    std::uint32_t Keysym;
    TMenuKey Key;
  } cases[] = {
      {0xff1b, TMenuKey::Escape}, {0xff0d, TMenuKey::Enter}, {0xff8d, TMenuKey::Enter},
      {0xff52, TMenuKey::Up},     {0xff97, TMenuKey::Up},    {0xff54, TMenuKey::Down},
      {0xff99, TMenuKey::Down},   {0x0061, TMenuKey::Other}, {0, TMenuKey::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::MenuKeyOfKeysym(c.Keysym), c.Key) << c.Keysym;
}

// TButtonCodes holds the left, middle and right codes of one system. ButtonOf matches a code
// against those fields and returns nullopt for any other code. In the second set, middle has a
// higher code than right, so matching goes by field and not by numeric order. Code 1 means left
// only in the first set.
TEST(ButtonOf, FollowsEachSystemsNumberingAndPassesOverTheRest) {
  const ui::TButtonCodes core{.Left = 1, .Middle = 2, .Right = 3};
  const ui::TButtonCodes evdev{.Left = 0x110, .Middle = 0x112, .Right = 0x111};
  const struct {
    const ui::TButtonCodes& Codes;
    std::uint32_t Code;
    std::optional<TMouseButton> Button;
  } cases[] = {
      {core, 1, TMouseButton::mbLeft},        {core, 2, TMouseButton::mbMiddle},
      {core, 3, TMouseButton::mbRight},       {core, 4, std::nullopt},  // the wheel
      {evdev, 0x110, TMouseButton::mbLeft},   {evdev, 0x111, TMouseButton::mbRight},
      {evdev, 0x112, TMouseButton::mbMiddle}, {evdev, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ButtonOf(c.Code, c.Codes), c.Button) << c.Code;
}

}  // namespace
