// cpu-gauge: a see-through, always-on-top gauge of processor load.

#include <cstdio>
#include <exception>

#include "app/command_line.h"
#include "gauge/unit1.h"
#include "ui/application.h"
#include "ui/window_backend.h"

int main(int argc, char** argv) {
  if (const auto exitCode = app::AnswerArguments(argc, argv)) return *exitCode;
  ui::InitializePlatform();
  int exitCode = 0;
  try {
    ui::TApplication application;
    application.Initialize();
    application.CreateForm(Form1);
    const auto endRequests = ui::WatchTerminationRequests(application);
    application.Run();
    exitCode = application.ExitCode();
  } catch (...) {
    ui::ShowStartupError(ui::DescribeException(std::current_exception()));
    return 1;
  }
  return exitCode;
}
