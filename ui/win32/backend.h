#pragma once
/// The Windows back end's way in.

#include <memory>

#include "ui/backend/window_system.h"
#include "ui/loop/event_loop.h"

namespace ui {

std::unique_ptr<IWindowBackend> ConnectWin32(IEventLoop& loop);

}  // namespace ui
