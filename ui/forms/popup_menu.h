#pragma once
/// What an open context menu does, apart from the window that shows it:
/// where it opens, which entry is highlighted, and what input closes it.

#include <chrono>
#include <optional>
#include <span>

#include "ui/backend/menu_key.h"
#include "ui/core/types.h"
#include "ui/loop/timer_queue.h"
#include "ui/model/menus.h"

namespace ui {

/// The menu's top-left corner for a press at `pointer` (screen coordinates):
/// kept inside the work area that holds the pointer, moved up and left by
/// what would stick out, never past the area's top or left edge. A pointer
/// outside every work area leaves the menu at the pointer.
TPointF PlaceMenu(TPointF pointer, float width, float height, std::span<const TRect> workAreas);

/// A press that closed the menu from outside it, to be handed on.
struct TOutsidePress {
  TMouseButton Button = TMouseButton::mbLeft;
  TShiftState Shift;
  int ScreenX = 0;
  int ScreenY = 0;
};

/// How an open menu ended.
struct TMenuOutcome {
  TMenuItem* Chosen = nullptr;
  std::optional<TOutsidePress> OutsidePress;
};

/// The menu's state while it is open.
class TMenuTracker {
 public:
  enum class TResult { StayOpen, Chosen, Dismissed };

  explicit TMenuTracker(TPopupMenu& menu);

  /// A press; `item` is the entry under the pointer, -1 on the menu but off
  /// every entry, and `outside` true when the pointer is not over the menu.
  TResult Press(TMouseButton button, TShiftState shift, bool outside, int item);
  TResult Key(TMenuKey key);
  /// The pointer moved over entry `item` (-1 for none).
  void Hover(int item) { highlighted_ = item; }

  int Highlighted() const { return highlighted_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TMenuItem* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  /// The entry chosen, once the result was Chosen.
  TMenuItem* Chosen() const { return chosen_; }

  // The same, kept for a menu's window: what ended the menu, and the press
  // from outside that dismissed it, at its screen point.
  void PressAt(TMouseButton button, TShiftState shift, bool outside, int item, int screenX,
               int screenY);
  /// A key; true when it moved the highlight.
  bool KeyPressed(TMenuKey key);
  void Dismiss() { ended_ = TResult::Dismissed; }
  bool Closed() const { return ended_ != TResult::StayOpen; }
  TMenuOutcome Outcome() const;

 private:
  std::vector<TMenuItem*> items_;
  int highlighted_ = -1;
  TMenuItem* chosen_ = nullptr;
  TResult ended_ = TResult::StayOpen;
  std::optional<TOutsidePress> outsidePress_;
};

/// How long after a choice the entry's OnClick runs: the menu is gone from
/// the screen by then.
constexpr std::chrono::milliseconds kMenuClickDelay{40};

/// Runs `item`'s OnClick from a one-shot timer kMenuClickDelay from now; nothing
/// runs once the application is terminating.
void DeliverMenuClick(TimerQueue& timers, TMenuItem& item);

}  // namespace ui
