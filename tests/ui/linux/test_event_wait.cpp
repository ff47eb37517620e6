// The loop's wait on descriptors: a source is read only when the wait found
// something on it, or did not look.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "support/fake_clock.h"
#include "ui/forms/application.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeClock;

/// A source over a pipe that records what each dispatch was told.
class PipeSource : public ui::IEventSource {
 public:
  explicit PipeSource(bool alwaysWatched = false) : alwaysWatched_(alwaysWatched) {
    if (::pipe2(fds_, O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  }
  ~PipeSource() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int FileDescriptor() const override { return fds_[0]; }
  bool AlwaysWatched() const override { return alwaysWatched_; }
  void DispatchPending(bool readable) override {
    told.push_back(readable);
    char c;
    if (readable && ::read(fds_[0], &c, 1) == 1) ++read;
  }
  bool FlushAndCheckPending() override { return false; }
  void Send() { (void)!::write(fds_[1], "x", 1); }
  std::vector<bool> told;
  int read = 0;

 private:
  int fds_[2];
  bool alwaysWatched_ = false;
};

/// The real wait on fake time: the timer's handler moves the clock on to its
/// next expiry, so each wait is due at once and never sleeps; it only looks
/// at the pipe, or does not.
struct PipeLoop {
  FakeClock clock;
  ui::TApplication app{clock};
  PipeSource source;
  PipeLoop() {
    app.AddEventSource(&source);
    app.Timers().Start(10ms, [this] { clock.Advance(10ms); });
    clock.Advance(10ms);
  }
  ~PipeLoop() { app.RemoveEventSource(&source); }
  void Turn() { app.HandleMessage(); }
};

TEST(Application, SourcesAreReadOnlyWhenTheWaitFoundInputOrDidNotLook) {
  PipeLoop loop;
  loop.app.SetInputBatchWindow(-1ns);
  loop.Turn();  // nothing has looked yet
  loop.Turn();  // the wait found the pipe empty
  loop.source.Send();
  loop.Turn();  // the wait before this turn's own found it empty; its own finds the byte
  loop.Turn();
  EXPECT_EQ(loop.source.told, (std::vector<bool>{true, false, false, true}));
}

TEST(Application, AWaitEndedByATimerWithinAFrameLeavesTheSourcesForThatTurn) {
  PipeLoop loop;
  loop.Turn();
  loop.Turn();
  // Never looked at, so every turn reads them, and the byte is read at once.
  loop.source.Send();
  loop.Turn();
  EXPECT_EQ(loop.source.told, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(loop.source.read, 1);
}

// Signals and watched files stay quiet for hours: a wait within a frame
// watches them, so that a frame's turn need not read them blindly.
TEST(Application, AWaitWithinAFrameStillWatchesTheSourcesAlwaysWatched) {
  PipeLoop loop;
  PipeSource quiet(true);
  loop.app.AddEventSource(&quiet);
  loop.Turn();
  loop.Turn();
  quiet.Send();
  loop.Turn();  // the wait before this turn's own found it empty; its own finds the byte
  loop.Turn();
  loop.app.RemoveEventSource(&quiet);
  EXPECT_EQ(quiet.told, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(quiet.read, 1);
  // The connection beside it is still left to each turn.
  EXPECT_EQ(loop.source.told, (std::vector<bool>{true, true, true, true}));
}

}  // namespace
