#pragma once
/// What the desktop says of its scale, read without a window system: each
/// source's value turned into device pixels per logical pixel, or nothing
/// when the source says nothing usable, so that the next source is asked.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

/// The pixels per inch at which a desktop draws at its natural size.
inline constexpr double kBaseDpi = 96;
/// Scales outside this range are taken for a wrong setting, not a wish.
inline constexpr double kMinDesktopScale = 0.5;
inline constexpr double kMaxDesktopScale = 8;

/// A DPI (Windows' per-monitor DPI, X resources' Xft.dpi) as a scale.
std::optional<double> ScaleFromDpi(double dpi);
/// XSETTINGS' Xft/DPI: 1024ths of a DPI; -1 asks for the default.
std::optional<double> ScaleFromXSettingsDpi(std::int32_t value);
/// The Xft.dpi resource of the RESOURCE_MANAGER property's text, as xrdb
/// writes it ("Xft.dpi:\t192"); the last such line holds, as for Xlib.
std::optional<double> ScaleFromXResources(std::string_view resources);
/// Wayland's fractional scale: 120ths.
std::optional<double> ScaleFromFractional120(std::uint32_t value);

/// The name of the setting in which GTK desktops publish their DPI.
inline constexpr std::string_view kXftDpiSetting = "Xft/DPI";

}  // namespace ui
