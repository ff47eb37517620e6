/*
 * Tests the context menu's parts that need no window: where PlaceMenu puts a popup of a given size
 * among work areas, how TMenuTracker turns presses and keys into StayOpen, Chosen or Dismissed,
 * and how DeliverMenuClick delays an item's OnClick through a timer queue. Every tracker case
 * starts from a fresh tracker over the same one-entry menu, so no case sees an earlier case's
 * close. Once the tracker has closed, Outcome gives the chosen item, or the outside press that
 * ended the menu.
 */
#include "ui/forms/popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_clock.h"

namespace {

using namespace std::chrono_literals;
using ui::TMenuTracker;
using ui::TMouseButton;
using Result = ui::TMenuTracker::TResult;

// Worked example: at {1360, 730} a 120x32 menu would reach 1480 and 762, past the left area's 1366
// and 738, so it moves to 1366-120=1246 and 738-32=706. On the second monitor 3280+120 passes
// 3286, giving 3166. Taller than 738, 738-900 goes below 0 and the top edge wins; 2000 wide puts x
// at 3286-2000=1286, left of 1366, so the left edge wins. A pointer in no work area leaves the
// point as it is.
TEST(PlaceMenu, StaysInsideTheWorkAreaUnderThePointer) {
  // Two monitors side by side; the left one has a 30-pixel panel at its bottom.
  const std::vector<ui::TRect> areas{{0, 0, 1366, 738}, {1366, 0, 1920, 1080}};
  struct Case {
    const char* what;
    ui::TPointF pointer;
    float w, h;
    ui::TPointF expected;
  };
  const Case cases[] = {
      {"room enough", {100, 100}, 120, 32, {100, 100}},
      {"bottom-right corner", {1360, 730}, 120, 32, {1246, 706}},
      {"past the bottom only", {500, 720}, 120, 32, {500, 706}},
      {"on the second monitor's right edge", {3280, 10}, 120, 32, {3166, 10}},
      {"taller than the area: top edge wins", {10, 700}, 120, 900, {10, 0}},
      {"wider than the area: left edge wins", {1400, 10}, 2000, 32, {1366, 10}},
      {"on the panel, outside every work area", {1300, 760}, 120, 32, {1300, 760}},
  };
  for (const Case& c : cases) {
    const ui::TPointF placed = ui::PlaceMenu(c.pointer, c.w, c.h, areas);
    EXPECT_EQ(placed.X, c.expected.X) << c.what;
    EXPECT_EQ(placed.Y, c.expected.Y) << c.what;
  }
}

// The item pointer is taken before AddObject takes ownership of the item, so tests can compare
// Chosen with it.
struct Menu {
  ui::TPopupMenu menu;
  ui::TMenuItem* exit;
  Menu() {
    auto item = std::make_unique<ui::TMenuItem>();
    item->Text = "Exit";
    exit = item.get();
    menu.AddObject(std::move(item));
  }
};

// A middle press never acts, whether inside or outside; neither does the second press of a double
// click, or a press inside the menu on no entry (item -1).
TEST(MenuTracker, OnlyPlainLeftOrRightPressesAct) {
  Menu m;
  struct Case {
    const char* what;
    TMouseButton button;
    bool dbl;
    bool outside;
    int item;
    Result expected;
  };
  const Case cases[] = {
      {"left on the entry", TMouseButton::mbLeft, false, false, 0, Result::Chosen},
      {"right on the entry", TMouseButton::mbRight, false, false, 0, Result::Chosen},
      {"middle on the entry", TMouseButton::mbMiddle, false, false, 0, Result::StayOpen},
      {"second press of a double click", TMouseButton::mbLeft, true, false, 0, Result::StayOpen},
      {"on the menu's border", TMouseButton::mbLeft, false, false, -1, Result::StayOpen},
      {"left outside", TMouseButton::mbLeft, false, true, -1, Result::Dismissed},
      {"right outside", TMouseButton::mbRight, false, true, -1, Result::Dismissed},
      {"middle outside", TMouseButton::mbMiddle, false, true, -1, Result::StayOpen},
  };
  for (const Case& c : cases) {
    TMenuTracker tracker(m.menu);
    ui::TShiftState shift;
    shift.ssDouble = c.dbl;
    EXPECT_EQ(tracker.Press(c.button, shift, c.outside, c.item), c.expected) << c.what;
    // Chosen is set only by a Chosen result, never by a dismissal or a press that leaves the menu
    // open.
    EXPECT_EQ(tracker.Chosen(), c.expected == Result::Chosen ? m.exit : nullptr) << c.what;
  }
}

TEST(MenuTracker, KeyboardChoosesOrCloses) {
  Menu m;
  TMenuTracker tracker(m.menu);
  // With nothing highlighted, Down goes to the first entry; with one entry, Up has nowhere else to
  // go.
  EXPECT_EQ(tracker.Key(ui::TMenuKey::Down), Result::StayOpen);
  EXPECT_EQ(tracker.Highlighted(), 0);
  EXPECT_EQ(tracker.Key(ui::TMenuKey::Up), Result::StayOpen);
  EXPECT_EQ(tracker.Highlighted(), 0) << "one entry: it stays highlighted";
  EXPECT_EQ(tracker.Key(ui::TMenuKey::Enter), Result::Chosen);
  EXPECT_EQ(tracker.Chosen(), m.exit);
  // A second tracker is needed because the first one has already closed.
  TMenuTracker other(m.menu);
  EXPECT_EQ(other.Key(ui::TMenuKey::Escape), Result::Dismissed);
  EXPECT_EQ(other.Chosen(), nullptr);
}

TEST(MenuTracker, KeepsHowTheMenuEndedAndThePressThatDismissedIt) {
  Menu m;
  TMenuTracker dismissed(m.menu);
  // PressAt also carries screen coordinates, so a dismissing press can be handed on with its
  // position.
  dismissed.PressAt(TMouseButton::mbMiddle, {}, true, -1, 5, 6);
  EXPECT_FALSE(dismissed.Closed()) << "a middle press is discarded";
  dismissed.PressAt(TMouseButton::mbRight, {}, true, -1, 7, 8);
  ASSERT_TRUE(dismissed.Closed());
  // Input queued behind the press that closed the menu changes nothing.
  dismissed.PressAt(TMouseButton::mbLeft, {}, false, 0, 9, 9);
  const ui::TMenuOutcome outcome = dismissed.Outcome();
  EXPECT_EQ(outcome.Chosen, nullptr);
  ASSERT_TRUE(outcome.OutsidePress.has_value());
  EXPECT_EQ(outcome.OutsidePress->Button, TMouseButton::mbRight);
  EXPECT_EQ(outcome.OutsidePress->ScreenX, 7);
  EXPECT_EQ(outcome.OutsidePress->ScreenY, 8);

  TMenuTracker chosen(m.menu);
  // KeyPressed returns true when the highlight moved; Enter closes the menu instead and returns
  // false.
  EXPECT_TRUE(chosen.KeyPressed(ui::TMenuKey::Down)) << "the highlight moved";
  EXPECT_FALSE(chosen.KeyPressed(ui::TMenuKey::Enter));
  EXPECT_TRUE(chosen.Closed());
  EXPECT_EQ(chosen.Outcome().Chosen, m.exit);
  EXPECT_FALSE(chosen.Outcome().OutsidePress.has_value());
}

// The click fires 40ms after delivery: nothing at 39ms, once at 40ms, and never again; a click
// still pending when Shutdown runs is dropped.
TEST(MenuClick, RunsFortyMillisecondsAfterTheChoiceAndNotAfterShutdown) {
  testing_support::FakeClock clock;
  ui::TimerQueue timers(clock);
  Menu m;
  int clicks = 0;
  m.exit->OnClick = [&](ui::TFmxObject* sender) {
    EXPECT_EQ(sender, m.exit);
    ++clicks;
  };
  ui::DeliverMenuClick(timers, *m.exit);
  clock.Advance(39ms);
  timers.RunExpired();
  EXPECT_EQ(clicks, 0);
  clock.Advance(1ms);
  timers.RunExpired();
  EXPECT_EQ(clicks, 1);
  clock.Advance(1s);
  timers.RunExpired();
  EXPECT_EQ(clicks, 1) << "one-shot";

  ui::DeliverMenuClick(timers, *m.exit);
  timers.Shutdown();
  clock.Advance(1s);
  timers.RunExpired();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
