#pragma once
/// What a window system's back end and the platform's watchers need of the
/// loop they run on, and no more: they never see the application, its forms
/// or its choices.

#include <exception>
#include <functional>
#include <string>

#include "ui/core/clock.h"
#include "ui/loop/event_source.h"
#include "ui/loop/timer_queue.h"

namespace ui {

class TDesktopMotion;

class IEventLoop {
 public:
  /// Where error reports go.
  using Reporter = std::function<void(const std::string& report)>;

  /// Watches `source` from the next wait on; RemoveEventSource before it goes.
  virtual void AddEventSource(IEventSource* source) = 0;
  virtual void RemoveEventSource(IEventSource* source) = 0;
  virtual TimerQueue& Timers() = 0;
  virtual const IClock& Clock() const = 0;

  /// Reports an error that escaped a handler; the loop goes on.
  virtual void HandleException(std::exception_ptr error) = 0;
  /// Tells the user something the program cannot help, where error reports go.
  virtual void Report(const std::string& notice) = 0;
  /// Sends error reports somewhere else than the default (a window program
  /// has no console).
  virtual void SetReporter(Reporter reporter) = 0;
  /// Sends notices somewhere else than error reports: a notice must never
  /// hold the program, where an error's report may.
  virtual void SetNoticeTeller(Reporter teller) = 0;

  /// Ends the program's loop, as "Exit" would; acts once.
  virtual void Terminate() = 0;
  /// Whether the loop has taken the quit request: a source stops handing
  /// out events then, leaving the rest to nobody.
  virtual bool QuitRequested() const = 0;

  /// Where the desktop's wish for still animations is reported, or null when
  /// the command line chose and nothing of the desktop's is to be followed.
  virtual TDesktopMotion* DesktopMotionToFollow() = 0;

 protected:
  ~IEventLoop() = default;
};

}  // namespace ui
