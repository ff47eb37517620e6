// The Windows watch of the wish for still animations, driven by the messages
// Windows sends it. The animation switch is changed in this process, where
// the system (and Wine, which keeps each process's copy of it) reads it back
// at once, and put back as it was at the end. Wine makes no window without a
// display, so there these tests skip; tests/wine/test_reduced_motion.sh runs
// them again in an X session of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "ui/forms/application.h"
#include "ui/loop/platform.h"

namespace {

constexpr GUID kPowerSavingStatus = {
    0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

bool AnimationSwitch() {
  BOOL on = TRUE;
  ::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0);
  return on != FALSE;
}

void SetAnimationSwitch(bool on) {
  // For this session only; the stored setting stays.
  ::SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                          reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(on ? TRUE : FALSE)), 0);
}

/// Puts the animation switch back as it was.
class MotionSwitchTest : public ::testing::Test {
 protected:
  MotionSwitchTest() : before_(AnimationSwitch()) {}
  ~MotionSwitchTest() override { SetAnimationSwitch(before_); }

  ui::TApplication app;

 private:
  bool before_;
};

class MotionWatchTest : public MotionSwitchTest {
 protected:
  /// The watch's own window, which hears the system's broadcasts.
  static HWND WatchWindow() { return ::FindWindowW(L"CpuGaugeMotionWatch", nullptr); }
  /// Whether this system makes windows at all: Wine with no display does not.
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

  static void SendSettingChange() {
    ::SendMessageW(WatchWindow(), WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0);
  }
  static void SendBatterySaver(DWORD status, const GUID& setting = kPowerSavingStatus) {
    std::vector<BYTE> bytes(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* message = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
    message->PowerSetting = setting;
    message->DataLength = sizeof(DWORD);
    std::memcpy(message->Data, &status, sizeof status);
    ::SendMessageW(WatchWindow(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                   reinterpret_cast<LPARAM>(message));
  }
};

TEST_F(MotionWatchTest, FollowsTheAnimationSwitchAtStartAndAtEverySettingChange) {
  SetAnimationSwitch(false);
  auto watch = ui::WatchDesktopMotion(app);
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(WatchWindow(), nullptr);
  EXPECT_TRUE(app.ReducedMotion()) << "read at start";
  int changes = 0;
  app.DesktopMotion().Subscribe([&] { ++changes; });

  SetAnimationSwitch(true);
  EXPECT_TRUE(app.ReducedMotion()) << "nothing is read before Windows says it changed";
  SendSettingChange();
  EXPECT_FALSE(app.ReducedMotion());
  SetAnimationSwitch(false);
  SendSettingChange();
  EXPECT_TRUE(app.ReducedMotion());
  EXPECT_EQ(changes, 2);
}

TEST_F(MotionWatchTest, BatterySaverStillsTheAnimationsWhileItIsOn) {
  SetAnimationSwitch(true);
  auto watch = ui::WatchDesktopMotion(app);
  ASSERT_NE(WatchWindow(), nullptr);
  EXPECT_FALSE(app.ReducedMotion());
  SendBatterySaver(1);
  EXPECT_TRUE(app.ReducedMotion());
  // Another power setting's news says nothing of battery saver.
  SendBatterySaver(
      0, GUID{0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}});
  EXPECT_TRUE(app.ReducedMotion());
  SendBatterySaver(0);
  EXPECT_FALSE(app.ReducedMotion());
}

TEST_F(MotionSwitchTest, TheCommandLinesChoiceLeavesNothingToWatch) {
  for (const bool reduced : {true, false}) {
    app.Choices.ReducedMotion = reduced;
    SetAnimationSwitch(reduced);  // the desktop says the opposite of nothing, and is not asked
    EXPECT_EQ(ui::WatchDesktopMotion(app), nullptr);
    EXPECT_EQ(app.ReducedMotion(), reduced);
  }
}

}  // namespace
