#pragma once
/// What the user chose on the command line for the program's behaviour, as
/// opposed to what the desktop says.

#include <optional>

namespace ui {

struct TUserChoices {
  /// Keep where the user drags the window between runs, and bring it back
  /// there when its monitor returns.
  bool RememberPosition = false;
  /// Still or moving animations, whatever the desktop asks for; nothing to
  /// follow the desktop.
  std::optional<bool> ReducedMotion;
  /// How much larger than the desktop's scale says the gauge is drawn.
  double Scale = 1;
};

}  // namespace ui
