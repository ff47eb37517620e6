#pragma once
/// KDE's desktop-wide settings file (kdeglobals), read without a window
/// system: the one setting the animations follow.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ui {

/// The largest settings file read: KDE's own is a few KiB. A larger one is
/// taken as saying nothing.
inline constexpr std::size_t kKdeGlobalsMaxBytes = 1024 * 1024;

/// The [KDE] group's AnimationDurationFactor in the text of a kdeglobals
/// file, where it is a finite number of at least 0: 0 turns animations off.
/// Nothing when the file lacks it or it is malformed; the last of several
/// entries holds, as KDE reads them.
std::optional<double> KdeAnimationDurationFactor(std::string_view text);

}  // namespace ui
