// Start-up on Linux: one malloc arena, the locale's number format, the
// signals that ask the program to end, and start-up errors reported on
// stderr; and glibc's freed memory given back.

#include <malloc.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "ui/core/program.h"
#include "ui/loop/event_loop.h"
#include "ui/loop/platform.h"
#include "ui/settings/format_settings.h"

namespace ui {
namespace {

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

/// TERM and INT, read from a descriptor in the loop: the program then ends
/// as "Exit" ends it, with its windows closed and status 0, where the
/// default action would kill it in the middle of a frame.
class TerminationRequests final : public IEventSource {
 public:
  explicit TerminationRequests(IEventLoop& loop) : loop_(loop) {
    const sigset_t signals = TerminationSignals();
    fd_ = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ >= 0) loop_.AddEventSource(this);
  }
  ~TerminationRequests() override {
    if (fd_ < 0) return;
    loop_.RemoveEventSource(this);
    ::close(fd_);
  }
  TerminationRequests(const TerminationRequests&) = delete;
  TerminationRequests& operator=(const TerminationRequests&) = delete;

  int FileDescriptor() const override { return fd_; }
  void DispatchPending(bool readable) override {
    if (!readable) return;
    signalfd_siginfo info;
    bool asked = false;
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) asked = true;
    if (asked) loop_.Terminate();
  }
  bool FlushAndCheckPending() override { return false; }
  bool AlwaysWatched() const override { return true; }

 private:
  IEventLoop& loop_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<IEventSource> WatchTerminationRequests(IEventLoop& loop) {
  return std::make_unique<TerminationRequests>(loop);
}

void InitializePlatform() {
  // Held back from here on, for the loop to read; before any thread starts,
  // so that every thread holds them back too.
  const sigset_t signals = TerminationSignals();
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  // Pango's font map starts short-lived threads to load the font
  // configuration; each would get a malloc arena of its own that outlives
  // it, holding a few hundred KiB in a program that otherwise has one thread.
  mallopt(M_ARENA_MAX, 1);
  // Numbers are shown with the decimal separator of the user's locale.
  std::setlocale(LC_ALL, "");
  FormatSettings = FormatSettingsFromLocale();
}

void ReleaseFreedMemory() { malloc_trim(0); }

void ShowStartupError(const ErrorDescription& error) {
  std::fprintf(stderr, "Application Error\n\nException %s in %s: %s\n", error.Kind.c_str(),
               kProgramName, error.Message.c_str());
}

}  // namespace ui
