// The window system is chosen while the program runs: the first of the
// build's systems that can be reached, or the one the user names.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "ui/backend/window_system.h"
#include "ui/forms/application.h"

namespace {

/// A back end that only says which system made it.
class NamedBackend final : public ui::IWindowBackend {
 public:
  // Every query returns empty. Only Name matters, so Chosen can tell which factory made the back
  // end.
  explicit NamedBackend(std::string name) : Name(std::move(name)) {}
  ui::TRect PrimaryWorkArea() override { return {}; }
  std::unique_ptr<ui::IBackendWindow> MakeWindow(const ui::TWindowOptions&,
                                                 ui::IWindowEvents&) override {
    return nullptr;
  }
  std::vector<ui::TRect> MonitorWorkAreas() override { return {}; }
  std::vector<ui::TMonitorArea> Monitors() override { return {}; }
  std::string Name;
};

// Represents a system whose factory reached its display.
std::unique_ptr<ui::IWindowBackend> Reached(const char* name) {
  return std::make_unique<NamedBackend>(name);
}

// Each TWindowSystem pairs a name with a factory taking the application. A factory that fails
// throws runtime_error carrying its reason.
const std::vector<ui::TWindowSystem> kNoneReachable = {
    {"wayland",
     [](ui::TApplication&) -> std::unique_ptr<ui::IWindowBackend> {
       throw std::runtime_error("no compositor with layer-shell");
     }},
    {"x11", [](ui::TApplication&) -> std::unique_ptr<ui::IWindowBackend> {
       throw std::runtime_error("cannot open display");
     }}};
// Reuses the failing first entry, so the first system fails and the second succeeds.
const std::vector<ui::TWindowSystem> kSecondReachable = {
    kNoneReachable[0], {"x11", [](ui::TApplication&) { return Reached("x11"); }}};
const std::vector<ui::TWindowSystem> kBothReachable = {
    {"wayland", [](ui::TApplication&) { return Reached("wayland"); }},
    {"x11", [](ui::TApplication&) { return Reached("x11"); }}};

// Builds a new application on fake time for each choice. The cast relies on every successful
// factory in these tables returning a NamedBackend.
std::string Chosen(const std::vector<ui::TWindowSystem>& systems, const char* forced) {
  testing_support::FakeClock clock;
  ui::TApplication app(clock);
  return static_cast<NamedBackend&>(*ui::ChooseWindowBackend(app, systems, forced)).Name;
}

// Returns the refusal text, or "(no error)" when a back end was chosen.
std::string Refusal(const std::vector<ui::TWindowSystem>& systems, const char* forced) {
  try {
    Chosen(systems, forced);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(WindowSystemChoice, TakesTheFirstThatCanBeReachedUnlessOneIsNamed) {
  // A null or empty forced name both mean that no system is named.
  EXPECT_EQ(Chosen(kBothReachable, nullptr), "wayland");
  EXPECT_EQ(Chosen(kBothReachable, ""), "wayland");
  EXPECT_EQ(Chosen(kSecondReachable, nullptr), "x11");
  EXPECT_EQ(Chosen(kBothReachable, "x11"), "x11");
}

TEST(WindowSystemChoice, SaysWhyWhenNoneCanBeReachedOrTheNamedOneIsUnknown) {
  // When every system fails, the error that surfaces is the last one tried, the second system's.
  EXPECT_EQ(Refusal(kNoneReachable, nullptr), "cannot open display");
  // A named system is the only one tried: its own reason, no fallback.
  EXPECT_EQ(Refusal(kSecondReachable, "wayland"), "no compositor with layer-shell");
  // The message quotes the unknown name and lists the build's systems in order, comma-separated.
  const std::string unknown = Refusal(kBothReachable, "quartz");
  EXPECT_NE(unknown.find("\"quartz\""), std::string::npos) << unknown;
  EXPECT_NE(unknown.find("wayland, x11"), std::string::npos) << unknown;
  // An empty list of systems has its own message.
  EXPECT_EQ(Refusal({}, nullptr), "this build has no window system");
}

}  // namespace
