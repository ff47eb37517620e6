#pragma once
/// How numbers are written for the user: taken from the locale once, at
/// start-up, so that what the gauge shows never changes with a later change
/// of the process's locale.

#include <string>

namespace ui {

struct TFormatSettings {
  /// Text between the whole part and the decimals; may be several bytes in UTF-8.
  std::string DecimalSeparator = ".";
};

/// The program's settings; a full stop until start-up reads the locale.
extern TFormatSettings FormatSettings;

/// The settings of the C library's present numeric locale; a full stop where
/// the locale gives no decimal separator.
TFormatSettings FormatSettingsFromLocale();

/// `value` in fixed notation with `decimals` decimals, rounded, with no
/// thousands separator. A value that is not finite is written "NaN", "INF" or "-INF".
std::string FormatFixed(double value, int decimals, const TFormatSettings& settings);

}  // namespace ui
