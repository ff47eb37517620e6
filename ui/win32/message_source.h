#pragma once
/// The thread's message queue as the loop's event source: every window of
/// the program reports through it.

#include "ui/application.h"

namespace ui::win32 {

class MessageSource final : public IEventSource {
 public:
  explicit MessageSource(TApplication& application);
  ~MessageSource() override;
  MessageSource(const MessageSource&) = delete;
  MessageSource& operator=(const MessageSource&) = delete;

  int FileDescriptor() const override { return -1; }
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override { return false; }

 private:
  TApplication& application_;
};

}  // namespace ui::win32
