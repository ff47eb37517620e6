// The loop's wait on Linux: poll on the sources' descriptors.

#include <poll.h>

#include <array>
#include <ctime>
#include <vector>

#include "ui/loop/platform.h"

namespace ui {

namespace {

// A program watches a handful of sources; the descriptors of that many are
// kept on the stack, so that a wait in every frame allocates nothing.
constexpr std::size_t kSourcesOnStack = 8;

bool Watched(const TWatchedSource& watched, bool watchAll) {
  return watchAll || watched.Source->AlwaysWatched();
}

}  // namespace

void WaitForEventSources(std::vector<TWatchedSource>& sources,
                         std::optional<std::chrono::nanoseconds> timeout, bool watchAll) {
  // To the nanosecond: a frame every 16.7 ms must not wait for whole
  // milliseconds, which would put it up to a millisecond late each time.
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<std::time_t>(timeout->count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(timeout->count() % 1'000'000'000);
  }
  std::array<pollfd, kSourcesOnStack> onStack{};
  std::vector<pollfd> many;
  pollfd* fds = onStack.data();
  if (sources.size() > onStack.size()) {
    many.resize(sources.size());
    fds = many.data();
  }
  nfds_t count = 0;
  for (const TWatchedSource& watched : sources) {
    if (Watched(watched, watchAll)) {
      fds[count++] = {watched.Source->FileDescriptor(), POLLIN, 0};
    }
  }
  if (count == 0 && !timeout) return;  // nothing could ever wake us
  if (::ppoll(fds, count, timeout ? &wait : nullptr, nullptr) < 0) {
    return;  // a signal: look at everything
  }
  // A wait that ends on a timer found the watched sockets quiet; reading
  // them anyway would cost a system call in every animation frame. The
  // unwatched are read in the turn that follows.
  nfds_t next = 0;
  for (TWatchedSource& watched : sources) {
    if (!Watched(watched, watchAll)) continue;
    watched.Readable = fds[next++].revents != 0;
  }
}

}  // namespace ui
