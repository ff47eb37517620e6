#pragma once
/// The context menu's measures, alike on every window system: a card with
/// one row per entry.

namespace ui {

inline constexpr int kMenuPadding = 4;  // between the card's edge and the rows
inline constexpr int kMenuRowHeight = 28;
inline constexpr int kMenuTextInset = 16;  // the label's distance from the row's left edge
inline constexpr int kMenuMinimumWidth = 132;

}  // namespace ui
