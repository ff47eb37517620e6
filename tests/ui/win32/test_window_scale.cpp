// The Windows gauge window at a change of its monitor's DPI, driven by the
// messages Windows sends a per-monitor aware window, on a real window of this
// process: the size it answers when Windows asks, the place and image it
// takes, and what its form is told. Wine makes no window without a display,
// so there these tests skip; tests/wine/test_scale.sh runs them again in an
// X session of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend/window_system.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/win32/backend.h"
#include "ui/win32/dpi_awareness.h"
#include "ui/win32/layered_window.h"
#include "ui/win32/message_source.h"

// Windows' macro would rename the form's own CreateWindow, declared below.
#undef CreateWindow
#include "ui/forms/form.h"

namespace {

using ui::TRect;

constexpr int kFormSize = 420;

// Rectangles compared as text, which a failure shows as such.
std::string Text(const TRect& r) {
  return std::to_string(r.Width) + "x" + std::to_string(r.Height) + "+" + std::to_string(r.X) +
         "+" + std::to_string(r.Y);
}

TRect ScreenRectOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

/// What a form hears from its window, and the size it wants at a desktop
/// scale: its 420 logical pixels at that scale times the user's.
class FormEvents final : public ui::IWindowEvents {
 public:
  struct Told {
    double Scale;
    /// The window's place as the form finds it when told.
    TRect Bounds;
    TRect OnScreen;
    bool Visible;
  };

  void WindowPress(ui::TMouseButton, ui::TShiftState, ui::TPointF) override {}
  void WindowRelease(ui::TMouseButton, ui::TShiftState, ui::TPointF) override {}
  void WindowMotion(ui::TShiftState, ui::TPointF, int, int) override {}
  void WindowCloseRequest() override {}
  void WindowSystemLost() override {}

  void WindowScaleChanged(double desktopScale) override {
    told.push_back({desktopScale, window->Bounds(), ScreenRectOf(window->Handle()),
                    ::IsWindowVisible(window->Handle()) != FALSE});
  }
  std::optional<TRect> WindowSizeAt(double desktopScale) override {
    const int side = static_cast<int>(std::lround(kFormSize * desktopScale * userScale));
    return TRect{0, 0, side, side};
  }

  double userScale = 1;
  ui::win32::LayeredWindow* window = nullptr;
  std::vector<Told> told;
};

LRESULT AskScaledSize(HWND window, UINT dpi, SIZE& size) {
  return ::SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
}

void SendDpiChanged(HWND window, UINT dpi, const TRect& suggested) {
  RECT r{suggested.X, suggested.Y, suggested.X + suggested.Width, suggested.Y + suggested.Height};
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
}

class RealWindowTest : public ::testing::Test {
 protected:
  static bool WindowsCanBeMade() {
    HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) return false;
    ::DestroyWindow(probe);
    return true;
  }
  void SetUp() override {
    if (!WindowsCanBeMade()) GTEST_SKIP() << "no window can be made here (Wine without a display)";
  }

  ui::TApplication app;
};

class WindowScaleTest : public RealWindowTest {
 protected:
  /// The gauge's window at (100, 100), or a menu's, drawn at `drawnAtDpi`.
  std::unique_ptr<ui::win32::LayeredWindow> MakeWindow(UINT drawnAtDpi, bool popup = false) {
    ui::TWindowOptions options;
    options.Bounds = {100, 100, kFormSize, kFormSize};
    options.Title = "scale test";
    options.Popup = popup;
    auto window =
        std::make_unique<ui::win32::LayeredWindow>(app, messages, options, events, drawnAtDpi);
    events.window = window.get();
    return window;
  }

  static LRESULT AskScaledSize(HWND window, UINT dpi, SIZE& size) {
    return ::SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
  }
  static void SendDpiChanged(HWND window, UINT dpi, const TRect& suggested) {
    RECT r{suggested.X, suggested.Y, suggested.X + suggested.Width, suggested.Y + suggested.Height};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
  }

  ui::win32::MessageSource messages{app};
  FormEvents events;
};

TEST_F(WindowScaleTest, AnswersWindowsWithTheFormsSizeNotThePresentOneScaled) {
  struct Case {
    UINT Dpi;
    double UserScale;
    int Side;
  };
  const Case cases[] = {
      {96, 1, 420},  {120, 1, 525},   {144, 1, 630},    {168, 1, 735},
      {192, 1, 840}, {144, 0.5, 315}, {120, 1.25, 656},  // 420 x 1.5625, not 525 x 1.25 rounded
      {96, 3, 1260},
  };
  auto window = MakeWindow(96);
  // At 1.5 already: Windows would scale these 630 pixels by the DPI's ratio.
  SendDpiChanged(window->Handle(), 144, {100, 100, 630, 630});
  for (const Case& c : cases) {
    events.userScale = c.UserScale;
    SIZE size{1, 1};
    EXPECT_EQ(AskScaledSize(window->Handle(), c.Dpi, size), TRUE) << c.Dpi << " x " << c.UserScale;
    EXPECT_EQ(size.cx, c.Side) << c.Dpi << " x " << c.UserScale;
    EXPECT_EQ(size.cy, c.Side) << c.Dpi << " x " << c.UserScale;
  }
}

TEST_F(WindowScaleTest, TakesTheSuggestedPlaceOfTheFormsSizeBeforeTellingTheForm) {
  struct Step {
    const char* What;
    UINT Dpi;
    TRect Suggested;
    TRect Expected;
    std::optional<double> Told;
  };
  const Step steps[] = {
      {"to 150 %", 144, {50, 60, 630, 630}, {50, 60, 630, 630}, 1.5},
      {"the same DPI, another place", 144, {70, 60, 630, 630}, {70, 60, 630, 630}, std::nullopt},
      // Not the size the form gave Windows: the form resizes the window itself.
      {"to 200 %, another size", 192, {0, 0, 800, 800}, {70, 60, 630, 630}, 2.0},
      {"to 125 %", 120, {10, 20, 525, 525}, {10, 20, 525, 525}, 1.25},
      {"back to 100 %", 96, {30, 40, 420, 420}, {30, 40, 420, 420}, 1.0},
  };
  auto window = MakeWindow(96);
  for (const Step& step : steps) {
    events.told.clear();
    SendDpiChanged(window->Handle(), step.Dpi, step.Suggested);
    EXPECT_EQ(Text(window->Bounds()), Text(step.Expected)) << step.What;
    EXPECT_EQ(Text(ScreenRectOf(window->Handle())), Text(step.Expected)) << step.What;
    if (!step.Told) {
      EXPECT_TRUE(events.told.empty()) << step.What;
      continue;
    }
    ASSERT_EQ(events.told.size(), 1u) << step.What;
    EXPECT_EQ(events.told[0].Scale, *step.Told) << step.What;
    // The form keeps the place it finds, at the size it wants.
    EXPECT_EQ(Text(events.told[0].Bounds), Text(step.Expected)) << step.What;
    EXPECT_EQ(Text(events.told[0].OnScreen), Text(step.Expected)) << step.What;
    // The image is the window's size: the form draws all of it, and shows it.
    const TRect bounds = window->Bounds();
    std::fill_n(window->PictureMemory(), static_cast<std::size_t>(bounds.Width) * bounds.Height * 4,
                0xFF);
    window->Present(window->PictureMemory(), bounds.Width * 4,
                    {{0, 0, bounds.Width, bounds.Height}}, {});
  }
}

TEST_F(WindowScaleTest, AWindowOpenedAtAnotherDpiTellsItsFormBeforeItShows) {
  auto atSystemDpi = MakeWindow(0);
  const UINT dpi = ui::win32::WindowDpi(atSystemDpi->Handle());
  atSystemDpi.reset();
  ASSERT_GE(dpi, 48u);

  auto sameDpi = MakeWindow(dpi);
  sameDpi->Show();
  EXPECT_TRUE(events.told.empty()) << "opened where the form was told";
  sameDpi.reset();

  auto otherDpi = MakeWindow(dpi * 2);
  otherDpi->Show();
  ASSERT_EQ(events.told.size(), 1u);
  EXPECT_EQ(events.told[0].Scale, ui::win32::ScaleOfDpi(dpi));
  EXPECT_FALSE(events.told[0].Visible);
}

TEST_F(WindowScaleTest, AMenuAndAMalformedMessageLeaveTheWindowAsItIs) {
  const TRect start{100, 100, kFormSize, kFormSize};
  auto menu = MakeWindow(96, true);
  SIZE size{7, 7};
  EXPECT_EQ(AskScaledSize(menu->Handle(), 144, size), FALSE);
  SendDpiChanged(menu->Handle(), 144, {0, 0, 630, 630});
  EXPECT_EQ(Text(menu->Bounds()), Text(start));
  EXPECT_TRUE(events.told.empty());
  menu.reset();

  auto gauge = MakeWindow(96);
  EXPECT_EQ(::SendMessageW(gauge->Handle(), WM_GETDPISCALEDSIZE, 144, 0), FALSE);
  ::SendMessageW(gauge->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
  EXPECT_EQ(Text(gauge->Bounds()), Text(start));
  EXPECT_TRUE(events.told.empty());
}

// The gauge's form on the Windows back end, as Windows moves it to a monitor
// of 150 %: it asks for its own size, keeps the place Windows suggests, and
// draws its next frame, all of it, at the new size.
class FormScaleTest : public RealWindowTest {};

TEST_F(FormScaleTest, DrawsAtTheNewDpiWhereWindowsSuggests) {
  app.UseWindowSystem(ui::ConnectWin32(app));
  app.Choices.Scale = 1.25;
  ui::TForm form{app};
  form.Caption = "scale test form";
  form.Position = ui::TFormPosition::ScreenCenter;
  form.SetClientSize(420, 420);
  auto& disc = static_cast<ui::TCircle&>(form.AddObject(std::make_unique<ui::TCircle>()));
  disc.SetPosition({155, 155});
  disc.SetSize(110, 110);
  form.Grip = &disc;
  form.Show();
  HWND window = ::FindWindowW(nullptr, L"scale test form");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(ScreenRectOf(window).Width, static_cast<int>(std::lround(420 * form.Scale())));

  // To 150 % (420 x 1.5 x 1.25 = 787.5), or to 125 % where the test runs at 150 %.
  const bool from150 = ui::win32::WindowDpi(window) == 144;
  const UINT dpi = from150 ? 120 : 144;
  const int side = from150 ? 656 : 788;
  SIZE size{};
  ASSERT_EQ(AskScaledSize(window, dpi, size), TRUE);
  EXPECT_EQ(size.cx, side);
  EXPECT_EQ(size.cy, side);
  const TRect suggested{40, 30, side, side};
  SendDpiChanged(window, dpi, suggested);
  EXPECT_EQ(form.Scale(), dpi / 96.0 * 1.25);
  EXPECT_EQ(Text(ScreenRectOf(window)), Text(suggested));
  // Drawn into the window's new image: an image of the old size would be
  // overrun here.
  form.PaintIfNeeded();
}

}  // namespace
