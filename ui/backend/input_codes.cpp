/*
 * Maps window-system codes to the UI layer's meanings: keysyms to menu keys through one fixed
 * switch, and raw pointer button codes to the three known buttons through the back end's own
 * TButtonCodes.
 */
#include "ui/backend/input_codes.h"

namespace ui {
namespace {

// From the X protocol's keysym table, which xkbcommon keeps.
constexpr std::uint32_t kEscape = 0xff1b;
constexpr std::uint32_t kReturn = 0xff0d;
constexpr std::uint32_t kKeypadEnter = 0xff8d;
constexpr std::uint32_t kUp = 0xff52;
constexpr std::uint32_t kDown = 0xff54;
constexpr std::uint32_t kKeypadUp = 0xff97;
constexpr std::uint32_t kKeypadDown = 0xff99;

}  // namespace

TMenuKey MenuKeyOfKeysym(std::uint32_t keysym) {
  switch (keysym) {
    case kEscape:
      return TMenuKey::Escape;
    case kReturn:
    // The keypad's Enter and arrows mean the same as the main keys, so a menu answers either.
    case kKeypadEnter:
      return TMenuKey::Enter;
    case kUp:
    case kKeypadUp:
      return TMenuKey::Up;
    case kDown:
    case kKeypadDown:
      return TMenuKey::Down;
    default:
      return TMenuKey::Other;
  }
}

// Checked in Left, Middle, Right order, so if two fields share a code the earlier one wins.
std::optional<TMouseButton> ButtonOf(std::uint32_t code, const TButtonCodes& codes) {
  if (code == codes.Left) return TMouseButton::mbLeft;
  if (code == codes.Middle) return TMouseButton::mbMiddle;
  if (code == codes.Right) return TMouseButton::mbRight;
  return std::nullopt;
}

}  // namespace ui
