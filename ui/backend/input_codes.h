#pragma once
/// What a key or a pointer button means to the UI layer, decided once for
/// every window system; each back end only finds the code its system gives.

#include <cstdint>
#include <optional>

#include "ui/backend/menu_key.h"
#include "ui/core/types.h"

namespace ui {

/// The menu key a keysym stands for. X11 and xkbcommon number keysyms
/// alike, so one table serves both.
TMenuKey MenuKeyOfKeysym(std::uint32_t keysym);

/// How a window system numbers the three pointer buttons the controls know.
struct TButtonCodes {
  std::uint32_t Left;
  std::uint32_t Middle;
  std::uint32_t Right;
};

/// The button `code` stands for; none for the wheel and the extra buttons,
/// which nothing here answers.
std::optional<TMouseButton> ButtonOf(std::uint32_t code, const TButtonCodes& codes);

}  // namespace ui
