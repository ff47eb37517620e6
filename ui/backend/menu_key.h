#pragma once
/// The keys a menu answers to, as every window system reports them.

namespace ui {

enum class TMenuKey { Escape, Enter, Up, Down, Other };

}  // namespace ui
