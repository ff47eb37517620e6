// The config file on Linux: where the XDG base directories put it, read
// with POSIX calls.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/config_file.h"

namespace app {
namespace {

// A pipe (`--config=<(...)`) gets this long to reach its end: its writer
// has a few lines to write, and the gauge must start whatever it does.
constexpr int kPipeMostMilliseconds = 1000;

long long NowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TConfigText Failed(int error) {
  TConfigText text;
  // A folder on the way that is a file leaves the file as absent as no folder does.
  text.Missing = error == ENOENT || error == ENOTDIR;
  text.Error = std::strerror(error);
  return text;
}

}  // namespace

std::optional<std::string> DefaultConfigFile() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directories
  // say: the default stands in.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/cpu-gauge/config";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/cpu-gauge/config";
  return std::nullopt;
}

TConfigText ReadConfigFile(const std::string& file) {
  // Non-blocking, so that a pipe or a device named by mistake cannot hold
  // the start; a regular file never waits.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Failed(errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
    return Failed(error);
  }
  TConfigText text;
  std::string& bytes = text.Bytes;
  bytes.resize(kConfigMostBytes + 1);
  std::size_t length = 0;
  const long long deadline = NowMilliseconds() + kPipeMostMilliseconds;
  while (length < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (got > 0) {
      length += static_cast<std::size_t>(got);
      continue;
    }
    if (got == 0) break;
    if (errno == EINTR) continue;
    const long long left = deadline - NowMilliseconds();
    if (errno != EAGAIN || left <= 0) {
      text = errno == EAGAIN ? TConfigText{{}, false, "no end of the file within a second"}
                             : Failed(errno);
      ::close(fd);
      return text;
    }
    pollfd wait{fd, POLLIN, 0};
    ::poll(&wait, 1, static_cast<int>(left));
  }
  ::close(fd);
  bytes.resize(length);
  return text;
}

}  // namespace app
