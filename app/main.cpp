// cpu-gauge: a see-through, always-on-top gauge of processor load.

#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <exception>

#include "gauge/unit1.h"
#include "ui/application.h"
#include "ui/format_settings.h"

namespace {

/// The start-up error report: the title, the kind of error, the program and its message.
void ReportStartupError(std::exception_ptr error) {
  const ui::ErrorDescription d = ui::DescribeException(error);
  std::fprintf(stderr, "Application Error\n\nException %s in cpu-gauge: %s\n", d.Kind.c_str(),
               d.Message.c_str());
}

}  // namespace

int main() {
  // Pango's font map starts short-lived threads to load the font
  // configuration; each would get a malloc arena of its own that outlives
  // it, holding a few hundred KiB in a program that otherwise has one thread.
  mallopt(M_ARENA_MAX, 1);
  // Numbers are shown with the decimal separator of the user's locale.
  std::setlocale(LC_ALL, "");
  ui::FormatSettings = ui::FormatSettingsFromLocale();
  int exitCode = 0;
  try {
    ui::TApplication application;
    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
    exitCode = application.ExitCode();
  } catch (...) {
    ReportStartupError(std::current_exception());
    return 1;
  }
  return exitCode;
}
