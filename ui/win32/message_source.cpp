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
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace ui::win32
