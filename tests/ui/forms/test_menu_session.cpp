// The context menu while it is open, on a window system of the test's own:
// where its popup goes, what it holds, and what ends it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "support/fake_clock.h"
#include "ui/backend/window_system.h"
#include "ui/forms/menu_session.h"
#include "ui/model/menus.h"

namespace {

using namespace std::chrono_literals;

/// A popup that records what the session asks of it and lets the test speak for the user.
struct FakePopup final : ui::IBackendWindow {
  // Keeps the options as the session gave them, so the test can later check the Popup flag and the
  // Bounds the session chose; Events is the session's listener, through which the test acts as the
  // user.
  FakePopup(const ui::TWindowOptions& options, ui::IWindowEvents& events)
      : Options(options), Events(events) {}
  // Reports the bounds asked for at creation, since Move and SetBounds do nothing here.
  ui::TRect Bounds() const override { return Options.Bounds; }
  std::uint8_t OutlineAlpha() const override { return 0; }
  void SetReach(const std::vector<ui::TRunList>&, const std::vector<ui::TRunList>&) override {}
  // Only counts frames; the keyboard test compares this count before and after a key to show that
  // the highlight was redrawn.
  void Present(const std::uint8_t*, int, const std::vector<ui::TRect>&,
               const std::vector<ui::TRect>&) override {
    ++Presented;
  }
  std::uint8_t* PictureMemory() override { return nullptr; }
  // Always ready, so the session never has to wait for the window system before drawing.
  bool ReadyToDraw() const override { return true; }
  void Show() override { Shown = true; }
  void Move(int, int) override {}
  void SetBounds(const ui::TRect&) override {}
  std::optional<ui::TPointF> PointerInWindow() const override { return std::nullopt; }
  // Each capture is granted at once and recorded, so the test can see that the open menu holds the
  // pointer and keyboard.
  bool CapturePointer() override { return HoldsPointer = true; }
  void ReleasePointer() override { HoldsPointer = false; }
  bool CaptureKeyboard() override { return HoldsKeyboard = true; }
  void ReleaseKeyboard() override { HoldsKeyboard = false; }

  ui::TWindowOptions Options;
  ui::IWindowEvents& Events;
  bool Shown = false;
  bool HoldsPointer = false;
  bool HoldsKeyboard = false;
  // Number of Present calls so far.
  int Presented = 0;
};

// Each MakeWindow call replaces Popup, so it points at the window made most recently, which is the
// session's popup.
struct FakeWindowSystem final : ui::IWindowBackend {
  // One 800x600 work area by default; PrimaryWorkArea is its first entry.
  ui::TRect PrimaryWorkArea() override { return WorkAreas.front(); }
  std::unique_ptr<ui::IBackendWindow> MakeWindow(const ui::TWindowOptions& options,
                                                 ui::IWindowEvents& events) override {
    auto popup = std::make_unique<FakePopup>(options, events);
    Popup = popup.get();
    return popup;
  }
  std::vector<ui::TRect> MonitorWorkAreas() override { return WorkAreas; }
  std::vector<ui::TMonitorArea> Monitors() override { return {}; }

  std::vector<ui::TRect> WorkAreas{{0, 0, 800, 600}};
  FakePopup* Popup = nullptr;
};

class MenuSessionTest : public ::testing::Test {
 protected:
  MenuSessionTest() {
    auto windowSystem = std::make_unique<FakeWindowSystem>();
    fake = windowSystem.get();
    app.UseWindowSystem(std::move(windowSystem));
    // The loop's waits never sleep: the fake clock jumps by the timeout, so the next timer is due
    // at once; a wait with no timeout throws, which fails the test instead of hanging it.
    app.SetWaiter([this](std::optional<std::chrono::nanoseconds> timeout) {
      if (!timeout) throw std::logic_error("the menu's loop would wait for ever");
      clock.Advance(*timeout);
    });
    // The pointer is kept so that outcome.Chosen can be compared with it.
    exit = &static_cast<ui::TMenuItem&>(menu.AddObject(std::make_unique<ui::TMenuItem>()));
    exit->Text = "Exit";
  }

  /// Opens the menu at a point; `user` acts once the popup is up, and the
  /// loop turns until the menu ends.
  ui::TMenuOutcome Open(int x, int y, std::function<void(FakePopup&)> user) {
    // The 1ms timer can only fire inside RunContextMenu's loop, when a wait moves the clock on, so
    // the popup already exists by then.
    app.Timers().Start(
        1ms,
        [&, user] {
          // Copies the popup's state at that moment, before the user acts, so the checks see it
          // while the menu was open rather than after it ended.
          seenOpen.emplace(*fake->Popup);
          user(*fake->Popup);
        },
        true);
    // Returns only when the session ends.
    return ui::RunContextMenu(app, menu, x, y);
  }

  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  FakeWindowSystem* fake = nullptr;
  ui::TPopupMenu menu;
  ui::TMenuItem* exit = nullptr;
  std::optional<FakePopup> seenOpen;
};

TEST_F(MenuSessionTest, OpensAHeldPopupInsideTheWorkAreaAndChoosesThePressedEntry) {
  // The pointer sits 10 pixels from the work area's bottom-right corner, so a popup placed at it
  // would stick out; the press at {20, 10} is in popup coordinates and lands on the only entry.
  const auto outcome = Open(790, 590, [](FakePopup& popup) {
    popup.Events.WindowPress(ui::TMouseButton::mbLeft, {}, {20, 10});
  });
  ASSERT_TRUE(seenOpen.has_value());
  EXPECT_TRUE(seenOpen->Shown);
  EXPECT_TRUE(seenOpen->HoldsPointer);
  EXPECT_TRUE(seenOpen->HoldsKeyboard);
  EXPECT_TRUE(seenOpen->Options.Popup);
  EXPECT_GE(seenOpen->Presented, 1);
  const ui::TRect& box = seenOpen->Options.Bounds;
  EXPECT_LE(box.X + box.Width, 800);  // moved up and left by what would stick out
  EXPECT_LE(box.Y + box.Height, 600);
  EXPECT_EQ(outcome.Chosen, exit);
  EXPECT_FALSE(outcome.OutsidePress.has_value());
}

TEST_F(MenuSessionTest, KeysMoveTheHighlightAndChoose) {
  const auto outcome = Open(100, 100, [](FakePopup& popup) {
    const int before = popup.Presented;
    popup.Events.WindowKey(ui::TMenuKey::Down);
    EXPECT_GT(popup.Presented, before);  // the highlight is drawn
    popup.Events.WindowKey(ui::TMenuKey::Enter);
  });
  EXPECT_EQ(outcome.Chosen, exit);
}

// Only a press outside is handed back in OutsidePress, so that it can go on to whatever lies under
// it; the other endings drop their input.
TEST_F(MenuSessionTest, EndsWithoutAChoiceWhenThePointerOrTheFocusGoesElsewhere) {
  struct Case {
    const char* what;
    std::function<void(ui::IWindowEvents&)> act;
    bool handsOnThePress;
  };
  const Case cases[] = {
      {"a press outside",
       [](ui::IWindowEvents& e) {
         e.WindowPress(ui::TMouseButton::mbLeft, {}, {-50, -50});
       },
       true},
      {"the capture lost", [](ui::IWindowEvents& e) { e.WindowCaptureLost(); }, false},
      {"Escape", [](ui::IWindowEvents& e) { e.WindowKey(ui::TMenuKey::Escape); }, false},
      {"the window system gone", [](ui::IWindowEvents& e) { e.WindowSystemLost(); }, false},
  };
  for (const Case& c : cases) {
    // Each case opens a new session on the same fixture, and fake->Popup then points at that
    // session's popup.
    const auto outcome = Open(100, 100, [&](FakePopup& popup) { c.act(popup.Events); });
    EXPECT_EQ(outcome.Chosen, nullptr) << c.what;
    EXPECT_EQ(outcome.OutsidePress.has_value(), c.handsOnThePress) << c.what;
  }
}

}  // namespace
