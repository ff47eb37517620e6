/*
 * Tests TApplication's loop, timers and repainting on fake time. FakeLoop's waiter jumps the clock
 * to the next timer instead of sleeping, and its reporter collects error reports. Each test starts
 * timers whose handlers call Terminate, Close or InvalidateRect, runs Run or RunNestedLoop, and
 * then checks state. CountingForm records each PaintAreas call, and its ReadyToPaint lets a test
 * hold painting back.
 */
#include "ui/forms/application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "ui/model/form_base.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeClock;

/// The loop on fake time: waiting means jumping to the next timer.
struct FakeLoop {
  FakeClock clock;
  ui::TApplication app{clock};
  std::vector<std::string> reports;
  FakeLoop() {
    // A missing timeout means no timer is pending. Throwing makes such a test fail instead of
    // hanging.
    app.SetWaiter([this](std::optional<std::chrono::nanoseconds> timeout) {
      if (!timeout) throw std::logic_error("the loop would sleep for ever");
      clock.Advance(*timeout);
    });
    app.SetReporter([this](const std::string& r) { reports.push_back(r); });
  }
};

/// A form that counts how often it is painted.
class CountingForm : public ui::TCustomForm {
 public:
  explicit CountingForm(ui::TApplication& app) : TCustomForm(app) { SetClientSize(420, 420); }
  int paints = 0;
  std::vector<ui::TRect> lastAreas;
  bool windowReading = false;

 protected:
  void PaintAreas(const std::vector<ui::TRect>& areas) override {
    ++paints;
    lastAreas = areas;
  }
  bool ReadyToPaint() const override { return !windowReading; }
};

// Two Terminate calls in one handler act once. Terminating shuts the timers down, so the second
// timer, due at the same moment, never runs.
TEST(Application, TerminateActsOnceStopsTimersAndEndsTheLoop) {
  FakeLoop loop;
  int ticks = 0;
  loop.app.Timers().Start(10ms, [&] {
    ++ticks;
    loop.app.Terminate();
    loop.app.Terminate();
  });
  loop.app.Timers().Start(10ms, [&] { ++ticks; });  // same expiry, must not run
  loop.app.Run();
  EXPECT_TRUE(loop.app.Terminated());
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(loop.app.Timers().IsShutDown());
}

TEST(Application, NestedLoopEndsAtQuitAndLeavesItForTheMainLoop) {
  FakeLoop loop;
  loop.app.Timers().Start(40ms, [&] { loop.app.Terminate(); }, true);
  // The nested loop ends on the quit request raised by Terminate, but only the main Run acts on
  // that request.
  loop.app.RunNestedLoop([] { return false; });
  EXPECT_TRUE(loop.app.QuitRequested());
  EXPECT_FALSE(loop.app.Terminated()) << "only the main loop takes the quit request";
  loop.app.Run();
  EXPECT_TRUE(loop.app.Terminated());
}

// The first tick throws. The error is reported once, with its message and type name, and the timer
// runs again.
TEST(Application, ErrorsFromHandlersAreReportedAndTheLoopGoesOn) {
  FakeLoop loop;
  int ticks = 0;
  loop.app.Timers().Start(10ms, [&] {
    if (++ticks == 1) throw std::runtime_error("sensor gone");
    loop.app.Terminate();
  });
  loop.app.Run();
  EXPECT_EQ(ticks, 2);
  ASSERT_EQ(loop.reports.size(), 1u);
  EXPECT_NE(loop.reports[0].find("sensor gone"), std::string::npos);
  EXPECT_NE(loop.reports[0].find("runtime_error"), std::string::npos);
}

// Both rectangles marked in one tick arrive in a single PaintAreas call after the first paint that
// shows the form.
TEST(Application, RepaintRequestsOfOneTurnArePaintedOnce) {
  FakeLoop loop;
  CountingForm* form = nullptr;
  loop.app.CreateForm(form);
  loop.app.Timers().Start(10ms, [&] {
    form->InvalidateRect({10, 10, 20, 20});
    form->InvalidateRect({30, 30, 40, 40});
    loop.app.Terminate();
  });
  loop.app.Run();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(loop.app.MainForm(), form);
  EXPECT_EQ(form->paints, 2) << "the first show, then both requests of the tick together";
  EXPECT_EQ(form->lastAreas.size(), 2u);
}

// Closing at 40 ms ends the loop, so the 1050 ms timer never fires.
TEST(Application, ClosingTheMainFormTerminatesAndLeavesItShown) {
  FakeLoop loop;
  CountingForm* form = nullptr;
  loop.app.CreateForm(form);
  int ticks = 0;
  loop.app.Timers().Start(1050ms, [&] { ++ticks; });
  loop.app.Timers().Start(40ms, [&] {
    form->Close();
    form->CloseRequest();  // a second close while terminating changes nothing
  }, true);
  loop.app.Run();
  EXPECT_TRUE(loop.app.Terminated());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(form->Visible()) << "the window goes only in the final clean-up";
}

TEST(Application, InvalidatedAreasAreClippedToTheClient) {
  FakeLoop loop;
  CountingForm form(loop.app);
  form.Show();
  form.PaintIfNeeded();
  form.InvalidateRect({-5.5f, 400.2f, 10, 430});
  form.InvalidateRect({500, 500, 600, 600});
  form.PaintIfNeeded();
  EXPECT_EQ(form.lastAreas, std::vector<ui::TRect>{(ui::TRect{0, 400, 10, 20})});
}

// While ReadyToPaint is false, PaintIfNeeded paints nothing and keeps the marks. The next paint
// after it turns true receives both areas together.
TEST(Application, AreasMarkedWhileTheWindowReadsWaitForOnePaint) {
  FakeLoop loop;
  CountingForm form(loop.app);
  form.Show();
  form.PaintIfNeeded();
  const int paintsBefore = form.paints;
  form.windowReading = true;
  form.InvalidateRect({0, 0, 10, 10});
  form.PaintIfNeeded();
  form.InvalidateRect({100, 100, 110, 110});
  form.PaintIfNeeded();
  EXPECT_EQ(form.paints, paintsBefore);
  form.windowReading = false;
  form.PaintIfNeeded();
  EXPECT_EQ(form.paints, paintsBefore + 1);
  EXPECT_EQ(form.lastAreas, (std::vector<ui::TRect>{{0, 0, 10, 10}, {100, 100, 10, 10}}));
}

}  // namespace
