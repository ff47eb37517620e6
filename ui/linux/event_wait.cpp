// The loop's wait on Linux: poll on the sources' descriptors.

#include <poll.h>

#include <ctime>
#include <vector>

#include "ui/platform.h"

namespace ui {

void WaitForEventSources(std::vector<TWatchedSource>& sources,
                         std::optional<std::chrono::nanoseconds> timeout, bool watchSources) {
  // To the nanosecond: a frame every 16.7 ms must not wait for whole
  // milliseconds, which would put it up to a millisecond late each time.
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<std::time_t>(timeout->count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(timeout->count() % 1'000'000'000);
  }
  std::vector<pollfd> fds;
  if (watchSources) {
    for (const TWatchedSource& watched : sources) {
      fds.push_back({watched.Source->FileDescriptor(), POLLIN, 0});
    }
  }
  if (fds.empty() && !timeout) return;  // nothing could ever wake us
  if (::ppoll(fds.data(), fds.size(), timeout ? &wait : nullptr, nullptr) < 0) {
    return;  // a signal: look at everything
  }
  if (!watchSources) return;  // not looked at: the next turn reads them
  // A wait that ends on a timer found the sockets quiet; reading them anyway
  // would cost a system call in every animation frame.
  for (std::size_t i = 0; i < fds.size(); ++i) sources[i].Readable = fds[i].revents != 0;
}

}  // namespace ui
