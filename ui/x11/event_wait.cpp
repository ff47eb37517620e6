// The loop's wait on Linux: poll on the sources' descriptors.

#include <poll.h>

#include <vector>

#include "ui/application.h"

namespace ui {

void WaitForEventSources(std::vector<TWatchedSource>& sources,
                         std::optional<std::chrono::nanoseconds> timeout, bool watchSources) {
  int timeoutMs = -1;
  if (timeout) {
    // Round up: waking a little early would only spin once more.
    timeoutMs = static_cast<int>((timeout->count() + 999'999) / 1'000'000);
  }
  std::vector<pollfd> fds;
  if (watchSources) {
    for (const TWatchedSource& watched : sources) {
      fds.push_back({watched.Source->FileDescriptor(), POLLIN, 0});
    }
  }
  if (fds.empty() && timeoutMs < 0) return;                   // nothing could ever wake us
  if (::poll(fds.data(), fds.size(), timeoutMs) < 0) return;  // a signal: look at everything
  if (!watchSources) return;  // not looked at: the next turn reads them
  // A wait that ends on a timer found the sockets quiet; reading them anyway
  // would cost a system call in every animation frame.
  for (std::size_t i = 0; i < fds.size(); ++i) sources[i].Readable = fds[i].revents != 0;
}

}  // namespace ui
