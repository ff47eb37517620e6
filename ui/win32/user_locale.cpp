/*
 * Reads the user's decimal separator from the region settings over the default TFormatSettings.
 */
#include "ui/win32/user_locale.h"

#include <windows.h>

#include "ui/win32/win_handles.h"

namespace ui::win32 {

TFormatSettings UserFormatSettings() {
  TFormatSettings settings;
  wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
  // The length includes the terminating null, so more than 1 means at least one character.
  if (length > 1) settings.DecimalSeparator = Narrowed(separator);
  return settings;
}

}  // namespace ui::win32
