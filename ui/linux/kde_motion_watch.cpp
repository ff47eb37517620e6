// KDE's wish for still animations, on either Linux window system: the
// [KDE] group's AnimationDurationFactor in kdeglobals, read again whenever
// the file changes in its folder.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ui/loop/event_loop.h"
#include "ui/loop/platform.h"
#include "ui/settings/desktop_motion.h"
#include "ui/settings/kde_globals.h"

namespace ui {
namespace {

constexpr const char* kFileName = "kdeglobals";

/// $XDG_CONFIG_HOME, or ~/.config where it is unset or relative (a relative
/// one is to be ignored); none without a home.
std::optional<std::string> ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return std::nullopt;
}

/// The file's text, or none when it is missing, not a plain file, or
/// larger than KDE ever writes it.
std::optional<std::string> ReadSettingsFile(const std::string& path) {
  // Non-blocking, so that a pipe put in its place cannot stall the loop.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
      static_cast<std::size_t>(status.st_size) <= kKdeGlobalsMaxBytes) {
    const auto size = static_cast<std::size_t>(status.st_size);
    // One byte more than the file holds, to see it grow while it is read.
    std::string read(size + 1, '\0');
    std::size_t length = 0;
    while (length < read.size()) {
      const ssize_t got = ::read(fd, read.data() + length, read.size() - length);
      if (got <= 0) break;
      length += static_cast<std::size_t>(got);
    }
    // A file that grew meanwhile is being written: the notice of its
    // writer's end brings it here again.
    if (length <= size) {
      read.resize(length);
      text = std::move(read);
    }
  }
  ::close(fd);
  return text;
}

class KdeMotionWatch final : public IMotionWatch, public IEventSource {
 public:
  KdeMotionWatch(IEventLoop& loop, TDesktopMotion& motion, const std::string& folder)
      : loop_(loop), motion_(motion), file_(folder + "/" + kFileName) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // KDE writes the file anew and renames it over the old one; an editor
    // may write it in place; either way the folder tells.
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(),
                                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                            IN_CREATE | IN_ONLYDIR) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) loop_.AddEventSource(this);
    Read();
  }
  ~KdeMotionWatch() override {
    if (fd_ < 0) return;
    loop_.RemoveEventSource(this);
    ::close(fd_);
  }
  KdeMotionWatch(const KdeMotionWatch&) = delete;
  KdeMotionWatch& operator=(const KdeMotionWatch&) = delete;

  int FileDescriptor() const override { return fd_; }
  bool FlushAndCheckPending() override { return false; }
  bool AlwaysWatched() const override { return true; }

  void DispatchPending(bool readable) override {
    if (!readable || fd_ < 0) return;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof(inotify_event);
        const ssize_t next = at + static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        if (next > got) break;
        // Events lost to an overflow may have been the file's.
        if ((event.mask & IN_Q_OVERFLOW) != 0 ||
            std::string_view(name, ::strnlen(name, event.len)) == kFileName) {
          changed = true;
        }
        at = next;
      }
    }
    if (changed) Read();
  }

 private:
  void Read() {
    const std::optional<std::string> text = ReadSettingsFile(file_);
    const std::optional<double> factor = text ? KdeAnimationDurationFactor(*text) : std::nullopt;
    motion_.Report(TMotionSource::KdeGlobals, factor && *factor == 0);
  }

  IEventLoop& loop_;
  TDesktopMotion& motion_;
  std::string file_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<IMotionWatch> WatchDesktopMotion(IEventLoop& loop) {
  TDesktopMotion* motion = loop.DesktopMotionToFollow();
  if (motion == nullptr) return nullptr;
  const std::optional<std::string> folder = ConfigFolder();
  if (!folder) return nullptr;
  return std::make_unique<KdeMotionWatch>(loop, *motion, *folder);
}

}  // namespace ui
