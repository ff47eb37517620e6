// cpu-gauge: a see-through, always-on-top gauge of processor load.

#include <cstdio>
#include <exception>

#include "app/command_line.h"
#include "gauge/unit1.h"
#include "ui/backend/window_system.h"
#include "ui/forms/application.h"
#include "ui/loop/platform.h"

int main(int argc, char** argv) {
  ui::TUserChoices choices;
  if (const auto exitCode = app::ReadUserChoices(argc, argv, choices)) return *exitCode;
  ui::InitializePlatform();
  int exitCode = 0;
  try {
    ui::TApplication application;
    application.Choices = choices;
    application.Initialize();
    // Chosen here, while running, from those this build holds: the
    // application and its forms only see the one they are handed.
    application.UseWindowSystem(ui::MakeWindowBackend(application));
    application.CreateForm(Form1);
    const auto endRequests = ui::WatchTerminationRequests(application);
    const auto motionWatch = ui::WatchDesktopMotion(application);
    application.Run();
    exitCode = application.ExitCode();
  } catch (...) {
    ui::ShowStartupError(ui::DescribeException(std::current_exception()));
    return 1;
  }
  return exitCode;
}
