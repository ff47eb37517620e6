#include "ui/win32/message_source.h"

#include <windows.h>

namespace ui::win32 {

MessageSource::MessageSource(TApplication& application) : application_(application) {
  application_.AddEventSource(this);
}

MessageSource::~MessageSource() { application_.RemoveEventSource(this); }

void MessageSource::DispatchPending(bool) {
  MSG message;
  while (!application_.QuitRequested() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (keyFilter_ && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        keyFilter_(message)) {
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace ui::win32
