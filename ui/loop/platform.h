#pragma once
/// Every point where the platform plugs into the UI layer, chosen when the
/// program is built (ui/linux or ui/win32):
///  - the loop's wait on its event sources (WaitForEventSources);
///  - the process's start-up and its failed start (InitializePlatform,
///    ShowStartupError), the system's requests to end it
///    (WatchTerminationRequests), what it says of animations
///    (WatchDesktopMotion), and its allocator (ReleaseFreedMemory).

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "ui/core/error_description.h"
#include "ui/loop/event_source.h"

namespace ui {

class IEventLoop;
class IMotionWatch;

/// Waits until one of `sources` has something to read or `timeout` has
/// passed (no timeout: until an event), and notes in each whether it found
/// something. With `watchAll` false only the sources that are always watched
/// are: the rest are left to be read in the next turn.
void WaitForEventSources(std::vector<TWatchedSource>& sources,
                         std::optional<std::chrono::nanoseconds> timeout, bool watchAll);

/// Process-wide set-up before anything else, among it reading the user's
/// number format once (see FormatSettings).
void InitializePlatform();

/// Ends `loop`, as "Exit" would, when the system asks the
/// process to end (on Linux the signals TERM and INT, which
/// InitializePlatform holds back for this). Watches while the result lives;
/// null where the platform has no such requests.
std::unique_ptr<IEventSource> WatchTerminationRequests(IEventLoop& loop);

/// Reports to `loop`'s DesktopMotionToFollow() what the platform, beside the
/// window system, says of animations (on Linux KDE's settings file, whatever
/// the window system; on Windows the animation switch and battery saver),
/// now and at every change. Watches while the result lives; null where
/// nothing is watched, such as when the command line chose.
std::unique_ptr<IMotionWatch> WatchDesktopMotion(IEventLoop& loop);

/// Hands memory the process has freed back to the system where its
/// allocator keeps it: a closed menu frees its image and layouts between
/// blocks that live on, which would otherwise stay resident.
void ReleaseFreedMemory();

/// Shows an error that ended start-up the way the platform does: titled
/// "Application Error", giving the error's kind, the program and its message.
void ShowStartupError(const ErrorDescription& error);

}  // namespace ui
