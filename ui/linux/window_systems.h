#pragma once
/// Each Linux back end's way in, defined in its folder; both throw
/// std::runtime_error when their window system cannot be reached.

#include <memory>

#include "ui/backend/window_system.h"
#include "ui/loop/event_loop.h"

namespace ui {

std::unique_ptr<IWindowBackend> ConnectX11(IEventLoop& loop);      // ui/x11
std::unique_ptr<IWindowBackend> ConnectWayland(IEventLoop& loop);  // ui/wayland

}  // namespace ui
