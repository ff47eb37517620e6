#pragma once
/// Where a test build of the program watches the gauge's presentation and
/// makes it, or the start, fail on purpose. The program's own build links the neutral
/// definitions beside this header; a test build links its own in their
/// place (tests/wine), so nothing of the test reaches the shipped program.

namespace ui::win32::probe {

/// True when the present about to be made is to fail as a refused one does.
bool PresentRefused();
/// A picture of the gauge window reached the window system.
void Presented();
/// True when registering the window class is to fail as a refused one does.
bool WindowClassRefused();
/// True when the user's notification state (QUERY_USER_NOTIFICATION_STATE)
/// is the one put in `state`, not what Windows says: Wine always says a
/// session takes notifications.
bool FakedNotificationState(int& state);

}  // namespace ui::win32::probe
