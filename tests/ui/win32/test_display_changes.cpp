// Which messages make the Windows gauge window keep itself on a monitor, and
// when: at once, or once a minimised window is restored.

#include <gtest/gtest.h>

#include "ui/win32/display_changes.h"

namespace {

using ui::win32::DisplayChanges;

// One message fed to DisplayChanges::Observe. Iconic says whether the window is minimised when the
// message arrives, and Keep is the expected answer, true when the window should then be kept on a
// monitor.
struct Step {
  const char* What;
  UINT Message;
  WPARAM WParam;
  bool Iconic;
  bool Keep;
};

// A single DisplayChanges hears every step in order, so a change held while minimised carries into
// later steps.
void Play(const Step* begin, const Step* end) {
  DisplayChanges changes;
  for (const Step* step = begin; step != end; ++step) {
    EXPECT_EQ(changes.Observe(step->Message, step->WParam, step->Iconic), step->Keep) << step->What;
  }
}

// Among setting changes only SPI_SETWORKAREA counts; a wParam of 0 does not, nor does a plain move
// or resize.
TEST(DisplayChanges, ActsAtOnceOnMonitorsModesScalesAndWorkAreasOnly) {
  const Step steps[] = {
      {"a mode or monitor change", WM_DISPLAYCHANGE, 32, false, true},
      {"a change of scale", WM_DPICHANGED, MAKEWPARAM(144, 144), false, true},
      {"a docked bar moved", WM_SETTINGCHANGE, SPI_SETWORKAREA, false, true},
      {"another setting", WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, false, false},
      {"a policy or colour change", WM_SETTINGCHANGE, 0, false, false},
      {"a move, nothing pending", WM_WINDOWPOSCHANGED, 0, false, false},
      {"a resize", WM_SIZE, SIZE_RESTORED, false, false},
  };
  Play(std::begin(steps), std::end(steps));
}

// A change seen while minimised is held and answered once, at the first WM_WINDOWPOSCHANGED that
// is not minimised. A change arriving while not minimised is answered at once and also clears what
// was held, so the following restore gives false.
TEST(DisplayChanges, WaitsWhileMinimisedAndActsOnceWhenRestored) {
  const Step steps[] = {
      {"a mode change while minimised", WM_DISPLAYCHANGE, 32, true, false},
      {"a docked bar moved while minimised", WM_SETTINGCHANGE, SPI_SETWORKAREA, true, false},
      {"still minimised", WM_WINDOWPOSCHANGED, 0, true, false},
      {"restored", WM_WINDOWPOSCHANGED, 0, false, true},
      {"moved after", WM_WINDOWPOSCHANGED, 0, false, false},
      {"minimised with nothing new", WM_WINDOWPOSCHANGED, 0, true, false},
      {"restored with nothing new", WM_WINDOWPOSCHANGED, 0, false, false},
      {"a change while minimised", WM_DPICHANGED, 0, true, false},
      {"another, after a restore that was not told", WM_DISPLAYCHANGE, 32, false, true},
      {"no second time for the first", WM_WINDOWPOSCHANGED, 0, false, false},
  };
  Play(std::begin(steps), std::end(steps));
}

}  // namespace
