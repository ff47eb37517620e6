#pragma once
/// The Windows back end's way in.

#include <memory>

#include "ui/event_loop.h"
#include "ui/window_system.h"

namespace ui {

std::unique_ptr<IWindowBackend> ConnectWin32(IEventLoop& loop);

}  // namespace ui
