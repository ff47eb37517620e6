// Kept in a file of its own: a test build defines these itself, and the
// linker then never takes this file from the library.
#include "ui/win32/probe.h"

namespace ui::win32::probe {

bool PresentRefused() { return false; }
void Presented() {}
bool WindowClassRefused() { return false; }
bool FakedNotificationState(int&) { return false; }

}  // namespace ui::win32::probe
