#pragma once
/// The thread's message queue as the loop's event source: every window of
/// the program reports through it.

#include <windows.h>

#include <functional>

#include "ui/loop/event_loop.h"

namespace ui::win32 {

class MessageSource final : public IEventSource {
 public:
  explicit MessageSource(IEventLoop& loop);
  ~MessageSource() override;
  MessageSource(const MessageSource&) = delete;
  MessageSource& operator=(const MessageSource&) = delete;

  int FileDescriptor() const override { return -1; }
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override { return false; }

  /// Sees every key press first, whichever window has the focus; one that
  /// it takes (returns true) goes no further. An open menu reads the keys
  /// this way while the gauge keeps the focus. Empty: none.
  using KeyFilter = std::function<bool(const MSG& message)>;
  void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

 private:
  IEventLoop& loop_;
  KeyFilter keyFilter_;
};

}  // namespace ui::win32
