#include "ui/forms/application.h"

#include <cxxabi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "ui/backend/window_system.h"
#include "ui/core/program.h"
#include "ui/loop/platform.h"
#include "ui/model/form_base.h"

namespace ui {

TApplication* Application = nullptr;

TApplication::TApplication(const IClock& clock) : clock_(clock), timers_(clock) {
  timers_.SetErrorHandler([this](std::exception_ptr e) { HandleException(e); });
  Application = this;
}

TApplication::~TApplication() {
  timers_.Shutdown();
  // Forms go before the application: their components may still talk to it.
  while (!forms_.empty()) forms_.pop_back();
  windowSystem_.reset();
  if (Application == this) Application = nullptr;
}

IWindowBackend& TApplication::WindowSystem() {
  if (!windowSystem_) throw std::logic_error("no window system was handed to the application");
  return *windowSystem_;
}

void TApplication::UseWindowSystem(std::unique_ptr<IWindowBackend> windowSystem) {
  windowSystem_ = std::move(windowSystem);
}

void TApplication::AdoptForm(std::unique_ptr<TCustomForm> form) {
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  for (auto& request : formRequests_) request();
  formRequests_.clear();
  if (!forms_.empty()) {
    mainForm_ = forms_.front().get();
    mainForm_->EndProgramOnClose([this] { Terminate(); });
    mainForm_->Show();
  }
  while (!quitRequested_) HandleMessage();
  terminated_ = true;
}

void TApplication::Terminate() {
  if (terminating_) return;
  terminating_ = true;
  timers_.Shutdown();
  quitRequested_ = true;
}

void TApplication::HandleMessage() {
  ProcessPending();
  if (quitRequested_) return;
  if (FlushSources()) return;
  WaitForEvents(timers_.TimeUntilNext());
}

void TApplication::ProcessPending() {
  // Frames the loop slept through came before whatever woke it.
  timers_.CatchUp();
  const std::vector<TWatchedSource> sources = sources_;
  // Whatever happens next, the turn after it must look again.
  for (TWatchedSource& watched : sources_) watched.Readable = true;
  for (const TWatchedSource& watched : sources) {
    try {
      watched.Source->DispatchPending(watched.Readable);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  timers_.RunExpired();
  DoIdleWork();
}

void TApplication::RunNestedLoop(const std::function<bool()>& done) {
  // The condition is looked at before every wait: what ended the nested loop
  // must not also wait for the next timer.
  while (!quitRequested_ && !done()) {
    ProcessPending();
    if (quitRequested_ || done()) break;
    if (!FlushSources()) WaitForEvents(timers_.TimeUntilNext());
  }
}

void TApplication::DoIdleWork() {
  for (auto& handler : idleHandlers_) {
    try {
      handler();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  for (auto& form : forms_) {
    try {
      form->PaintIfNeeded();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  // A handler may have set an animation going, or changed how far it goes.
  animations_.SleepThroughUnseenFrames();
}

bool TApplication::FlushSources() {
  bool pending = false;
  for (const TWatchedSource& watched : sources_) {
    pending = watched.Source->FlushAndCheckPending() || pending;
  }
  return pending;
}

void TApplication::WaitForEvents(std::optional<std::chrono::nanoseconds> timeout) {
  if (waiter_) {
    waiter_(timeout);
    return;
  }
  // With a timer due within a frame, the sources are not watched: what they
  // bring meanwhile is handled in that timer's turn, at most a frame late,
  // and costs no wakeup of its own. The server's word that it has read a
  // frame's pixels comes in every frame, and would otherwise wake the loop
  // once more each time.
  // Where the display's own requests pace the frames, they are what the
  // loop waits for: those are always watched.
  const bool batchWithTimer = !animations_.PacedByDisplay() && timeout &&
                              *timeout <= inputBatchWindow_.value_or(animations_.Period());
  WaitForEventSources(sources_, timeout, !batchWithTimer);
}

void TApplication::AddEventSource(IEventSource* source) { sources_.push_back({source}); }

void TApplication::RemoveEventSource(IEventSource* source) {
  std::erase_if(sources_, [&](const TWatchedSource& w) { return w.Source == source; });
}

void TApplication::HandleException(std::exception_ptr error) {
  const ErrorDescription d = DescribeException(error);
  ReportError(d.Kind + ": " + d.Message);
}

void TApplication::ReportError(const std::string& report) {
  if (reporter_) {
    reporter_(report);
  } else {
    std::fprintf(stderr, "%s: %s\n", kProgramName, report.c_str());
  }
}

void TApplication::Report(const std::string& notice) {
  if (noticeTeller_) {
    noticeTeller_(notice);
  } else {
    ReportError(notice);
  }
}

ErrorDescription DescribeException(std::exception_ptr error) {
  std::string kind = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    kind = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return {kind, e.what()};
  } catch (...) {
    return {kind, "an error of unknown kind"};
  }
}

}  // namespace ui
