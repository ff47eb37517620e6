#pragma once
/// The context menu's measures, alike on every window system: a card with
/// one row per entry.

namespace ui {

inline constexpr int kMenuPadding = 4;  // between the card's edge and the rows
inline constexpr int kMenuRowHeight = 28;
inline constexpr int kMenuTextInset = 16;  // the label's distance from the row's left edge
inline constexpr int kMenuMinimumWidth = 132;

/// The card's height for `items` entries; an empty menu keeps one row.
constexpr int MenuHeight(int items) {
  return 2 * kMenuPadding + kMenuRowHeight * (items > 1 ? items : 1);
}

}  // namespace ui
