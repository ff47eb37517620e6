#pragma once
/// What the loop waits on: sources of events such as a window system's
/// connection, as the application and the platform's wait see them.

namespace ui {

/// A source of events that the loop waits on, such as the X connection.
class IEventSource {
 public:
  virtual ~IEventSource() = default;
  /// The descriptor to wait on where the system waits on descriptors; -1
  /// where the source is the thread's message queue.
  virtual int FileDescriptor() const = 0;
  /// Handles every event that has already arrived, without waiting. When
  /// `readable` is false the loop's last wait found nothing to read on the
  /// descriptor, so only events already taken in need handling.
  virtual void DispatchPending(bool readable) = 0;
  /// Sends what is buffered and tells whether events are queued already, so
  /// the loop must not sleep.
  virtual bool FlushAndCheckPending() = 0;
  /// Whether every wait watches this source, even one that leaves the
  /// window system's connection to the next frame's turn. So for a source
  /// that is quiet while nothing happens (signals, a watched file): watching
  /// it costs nothing then, where a turn that reads it blindly costs a
  /// system call in every frame.
  virtual bool AlwaysWatched() const { return false; }
};

/// A source as the loop watches it.
struct TWatchedSource {
  IEventSource* Source;
  // Whether its descriptor may hold something to read: true unless the
  // last wait looked and found nothing.
  bool Readable = true;
};

}  // namespace ui
