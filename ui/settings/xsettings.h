#pragma once
/// The X settings manager's published settings (the _XSETTINGS_SETTINGS
/// property), read without a window system: another program writes them, so
/// every length is checked against the bytes there are.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ui {

/// The largest property taken: a settings manager publishes a few KiB. A
/// larger one is refused whole rather than read in part.
inline constexpr std::size_t kXSettingsMaxBytes = 64 * 1024;

/// The integer setting `name` of the property's bytes `data`, or nothing
/// when the property lacks it, holds it as another type, or is truncated,
/// oversized or malformed anywhere.
std::optional<std::int32_t> XSettingsInteger(std::span<const std::uint8_t> data,
                                             std::string_view name);

/// The name of the setting by which GTK desktops turn animations off (0).
inline constexpr std::string_view kEnableAnimationsSetting = "Gtk/EnableAnimations";

}  // namespace ui
