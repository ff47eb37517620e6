/*
 * Pumps the thread's message queue for the event loop, and registers itself with the loop for as
 * long as it lives. Key-down messages pass through the filter first, and any message the filter
 * takes is neither translated nor dispatched.
 */
#include "ui/win32/message_source.h"

#include <windows.h>

namespace ui::win32 {

MessageSource::MessageSource(IEventLoop& loop) : loop_(loop) { loop_.AddEventSource(this); }

MessageSource::~MessageSource() { loop_.RemoveEventSource(this); }

void MessageSource::DispatchPending(bool) {
  MSG message;
  // The loop stops as soon as a quit is requested, and any messages left stay queued.
  while (!loop_.QuitRequested() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (keyFilter_ && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        keyFilter_(message)) {
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace ui::win32
