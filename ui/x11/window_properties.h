#pragma once
/// What a top-level window tells the window manager and the taskbar before it
/// is mapped: names, class, icon, protocols, type, state and decorations.

#include <xcb/xcb.h>

#include <string>

#include "ui/backend/window_icon.h"
#include "ui/core/types.h"

namespace ui::x11 {

class XConnection;

struct TopLevelDescription {
  TRect Bounds;
  std::string Title;
  std::string InstanceName;
  std::string ClassName;
  bool StayOnTop = false;
  TWindowIcon Icon;
};

/// Sets every property a manager reads when it takes the window on; it must
/// be called before the window is first mapped.
void DescribeTopLevel(XConnection& connection, xcb_window_t window,
                      const TopLevelDescription& description);

/// Tells the manager the window's new place and size, which the user cannot change.
void SetSizeHints(XConnection& connection, xcb_window_t window, const TRect& bounds);

/// Names and type of an override-redirect menu: nothing manages it, but
/// compositors and test tools read them.
void DescribePopupMenu(XConnection& connection, xcb_window_t window,
                       const TopLevelDescription& description);

}  // namespace ui::x11
