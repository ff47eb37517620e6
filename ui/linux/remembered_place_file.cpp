// The remembered places' file on Linux, with the system's own file calls:
// the C++ library's streams and file system would pull its whole locale
// machinery into the program for a file of a few lines.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/remembered_place.h"

namespace ui {
namespace {

TRememberedPlaces Failed(std::string why) { return {{}, std::move(why)}; }

std::string Why(int error) { return std::strerror(error); }

/// Makes `folder` and every folder above it that is missing, private to the
/// user as the desktop's state folders are; the reason when that failed.
std::optional<std::string> MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string step = folder.substr(0, end);
    if (!step.empty() && ::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot make " + folder + ": " + Why(errno);
    }
    if (end == std::string::npos) break;
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return "cannot make " + folder + ": " + Why(errno);
  if (!S_ISDIR(status.st_mode)) return "cannot make " + folder + ": " + Why(ENOTDIR);
  return std::nullopt;
}

bool WriteWhole(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    written += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

std::optional<std::string> RememberedPlacesFile() {
  // A relative XDG_STATE_HOME means nothing to the desktop: the default stands in.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/cpu-gauge/position";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::string(home) + "/.local/state/cpu-gauge/position";
}

TRememberedPlaces LoadRememberedPlaces(const std::string& file) {
  // Non-blocking, so that a pipe put in its place cannot stall the start.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return Failed("cannot be read");
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Failed("is not a file");
  }
  // One byte more than the most we accept tells a file too large from one
  // that just fits, without reading a huge file whole.
  std::string text(kRememberedPlacesMostBytes + 1, '\0');
  std::size_t length = 0;
  bool failed = false;
  while (length < text.size()) {
    const ssize_t got = ::read(fd, text.data() + length, text.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (failed) return Failed("cannot be read");
  text.resize(length);
  return ParseRememberedPlaces(text);
}

std::optional<std::string> StoreRememberedPlaces(const std::string& file,
                                                 const std::vector<TRememberedPlace>& places) {
  const std::size_t slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (auto failure = MakeFolders(file.substr(0, slash))) return failure;
  }
  const std::string temporary = file + ".new";
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return "cannot write " + temporary + ": " + Why(errno);
  bool written = WriteWhole(fd, FormatRememberedPlaces(places));
  int error = written ? 0 : errno;
  // A full disk may only say so when the file is closed.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return "cannot write " + temporary + ": " + Why(error);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const std::string why = "cannot replace " + file + ": " + Why(errno);
    ::unlink(temporary.c_str());
    return why;
  }
  return std::nullopt;
}

}  // namespace ui
