/*
 * Picks the window system back end at start-up: a forced name is matched exactly against the
 * build's systems; otherwise each system is tried in order until one connects. Only
 * std::runtime_error from Connect counts as unreachable; any other exception passes straight out.
 */
#include "ui/backend/window_system.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ui {

std::unique_ptr<IWindowBackend> ChooseWindowBackend(TApplication& application,
                                                    const std::vector<TWindowSystem>& systems,
                                                    const char* forced) {
  // Null or empty means nothing is forced, so the ordered search runs.
  if (forced != nullptr && *forced != '\0') {
    std::string known;
    for (const TWindowSystem& system : systems) {
      // A forced system that fails to connect throws its own error; no other is tried.
      if (std::string(system.Name) == forced) return system.Connect(application);
      known += (known.empty() ? "" : ", ") + std::string(system.Name);
    }
    throw std::runtime_error(std::string(kWindowSystemVariable) + " names \"" + forced +
                             "\", a window system this build does not have (it has " + known + ")");
  }
  // The last system tried is the fallback that runs nearly everywhere, so
  // its reason is the one a user can act on.
  std::exception_ptr lastFailure;
  for (const TWindowSystem& system : systems) {
    try {
      return system.Connect(application);
    } catch (const std::runtime_error&) {
      lastFailure = std::current_exception();
    }
  }
  // Only the last failure survives; an empty list leaves none, hence the plain error after it.
  if (lastFailure) std::rethrow_exception(lastFailure);
  throw std::runtime_error("this build has no window system");
}

std::unique_ptr<IWindowBackend> MakeWindowBackend(TApplication& application) {
  // getenv gives null when the variable is unset, which counts as nothing forced.
  return ChooseWindowBackend(application, WindowSystems(), std::getenv(kWindowSystemVariable));
}

}  // namespace ui
