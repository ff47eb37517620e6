#pragma once
/// The application object: one event loop on one thread over the window
/// system's events and the timers, the forms it owns, and the quit request.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/clock.h"
#include "ui/core/error_description.h"
#include "ui/loop/animation_clock.h"
#include "ui/loop/event_loop.h"
#include "ui/loop/event_source.h"
#include "ui/loop/timer_queue.h"
#include "ui/model/form_host.h"
#include "ui/settings/desktop_motion.h"
#include "ui/settings/user_choices.h"

namespace ui {

class TCustomForm;
class IWindowBackend;

class TApplication final : public IEventLoop, public IFormHost {
 public:
  explicit TApplication(const IClock& clock = MonotonicClock::Instance());
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}

  /// Records a form to create when Run starts; `reference` is set just before
  /// the form is built and reset if building fails.
  template <typename TFormClass>
  void CreateForm(TFormClass*& reference) {
    formRequests_.push_back([this, &reference] {
      void* memory = ::operator new(sizeof(TFormClass));
      reference = static_cast<TFormClass*>(memory);
      try {
        AdoptForm(std::unique_ptr<TCustomForm>(new (memory) TFormClass(*this)));
      } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
      }
    });
  }

  /// Creates the recorded forms, shows the first as the main form and runs
  /// the loop until the quit request is taken.
  void Run();
  /// Stops every timer and queues the quit request; acts once.
  void Terminate() override;
  /// One turn of the loop: pending events, expired timers, then repaints;
  /// then waits for more, unless the quit request came.
  void HandleMessage();
  /// A loop of its own (a popup's): runs until `done` or a quit request,
  /// which it leaves for the main loop.
  void RunNestedLoop(const std::function<bool()>& done);
  /// Reports an error that escaped a handler; the loop goes on.
  void HandleException(std::exception_ptr error) override;
  void Report(const std::string& notice) override;

  bool Terminated() const { return terminated_; }
  bool Terminating() const { return terminating_; }
  bool QuitRequested() const override { return quitRequested_; }
  TCustomForm* MainForm() const { return mainForm_; }
  /// What the process ends with: 0 unless something ended the run abnormally.
  int ExitCode() const { return exitCode_; }
  void SetExitCode(int code) { exitCode_ = code; }
  std::string Title;
  /// What the command line chose; read by the forms and the animations.
  TUserChoices Choices;
  /// What the desktop asks of the animations; the platform's watchers report to it.
  TDesktopMotion& DesktopMotion() { return desktopMotion_; }
  /// Whether animations keep still: the command line's choice where it made
  /// one, else the desktop's wish.
  bool ReducedMotion() const { return Choices.ReducedMotion.value_or(desktopMotion_.Reduced()); }
  TDesktopMotion* DesktopMotionToFollow() override {
    return Choices.ReducedMotion ? nullptr : &desktopMotion_;
  }

  /// The one window system the application's windows live on, as handed
  /// in. Throws std::logic_error when none was.
  IWindowBackend& WindowSystem();
  /// Puts the application's windows on `windowSystem`: the program's
  /// start-up hands in the one it chose, tests one of their own; only
  /// before the first window.
  void UseWindowSystem(std::unique_ptr<IWindowBackend> windowSystem);

  TimerQueue& Timers() override { return timers_; }
  /// The clock that drives every running animation on this loop.
  TAnimationClock& Animations() override { return animations_; }
  const IClock& Clock() const override { return clock_; }

  void AddEventSource(IEventSource* source) override;
  void RemoveEventSource(IEventSource* source) override;
  /// Work done at the end of every turn, after events and timers: repaints.
  void AddIdleHandler(std::function<void()> handler) {
    idleHandlers_.push_back(std::move(handler));
  }

  /// A wait shorter than this, ended by a timer, leaves the event sources
  /// unwatched; what they bring is handled in that timer's turn. The
  /// animation clock's period unless set.
  void SetInputBatchWindow(std::chrono::nanoseconds window) { inputBatchWindow_ = window; }

  /// Replaces the wait between turns (tests run the loop on fake time).
  using Waiter = std::function<void(std::optional<std::chrono::nanoseconds> timeout)>;
  void SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

  /// Where error reports go; stderr unless replaced.
  void SetReporter(Reporter reporter) override { reporter_ = std::move(reporter); }
  /// Where notices go; where error reports go unless replaced.
  void SetNoticeTeller(Reporter teller) override { noticeTeller_ = std::move(teller); }

 private:
  void AdoptForm(std::unique_ptr<TCustomForm> form);
  /// Events, timers and repaints that are due now; never waits.
  void ProcessPending();
  void ReportError(const std::string& report);
  void DoIdleWork();
  bool FlushSources();
  void WaitForEvents(std::optional<std::chrono::nanoseconds> timeout);

  const IClock& clock_;
  TimerQueue timers_;
  TAnimationClock animations_{timers_};
  TDesktopMotion desktopMotion_;
  std::optional<std::chrono::nanoseconds> inputBatchWindow_;
  std::vector<std::function<void()>> formRequests_;
  // Before the forms: their windows go before the window system they live on.
  std::unique_ptr<IWindowBackend> windowSystem_;
  std::vector<std::unique_ptr<TCustomForm>> forms_;
  TCustomForm* mainForm_ = nullptr;
  std::vector<TWatchedSource> sources_;
  std::vector<std::function<void()>> idleHandlers_;
  Waiter waiter_;
  Reporter reporter_;
  Reporter noticeTeller_;
  bool terminating_ = false;
  bool quitRequested_ = false;
  bool terminated_ = false;
  int exitCode_ = 0;
};

/// The one application object of the program, while it exists.
extern TApplication* Application;

}  // namespace ui
