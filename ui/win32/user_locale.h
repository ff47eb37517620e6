#pragma once
/// The user's number format as Windows keeps it in the user's region
/// settings; Windows programs do not follow the C library's locale.

#include "ui/settings/format_settings.h"

namespace ui::win32 {

/// A full stop where Windows gives no decimal separator.
TFormatSettings UserFormatSettings();

}  // namespace ui::win32
