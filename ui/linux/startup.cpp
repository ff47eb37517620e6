// Start-up on Linux: one malloc arena, the locale's number format, and
// start-up errors reported on stderr; and glibc's freed memory given back.

#include <malloc.h>

#include <clocale>
#include <cstdio>

#include "ui/format_settings.h"
#include "ui/program.h"
#include "ui/window_backend.h"

namespace ui {

void InitializePlatform() {
  // Pango's font map starts short-lived threads to load the font
  // configuration; each would get a malloc arena of its own that outlives
  // it, holding a few hundred KiB in a program that otherwise has one thread.
  mallopt(M_ARENA_MAX, 1);
  // Numbers are shown with the decimal separator of the user's locale.
  std::setlocale(LC_ALL, "");
  FormatSettings = FormatSettingsFromLocale();
}

void ReleaseFreedMemory() { malloc_trim(0); }

void ShowStartupError(const ErrorDescription& error) {
  std::fprintf(stderr, "Application Error\n\nException %s in %s: %s\n", error.Kind.c_str(),
               kProgramName, error.Message.c_str());
}

}  // namespace ui
