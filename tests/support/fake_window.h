#pragma once
/// A window of no window system: it holds the options it was made with, takes
/// every request and says yes, and tells the test of each frame presented.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/backend/window_system.h"

namespace testing_support {

struct FakeWindow final : ui::IBackendWindow {
  explicit FakeWindow(const ui::TWindowOptions& options, std::function<void()> presented = {})
      : Options(options), Presented(std::move(presented)) {}
  ui::TRect Bounds() const override { return Options.Bounds; }
  std::uint8_t OutlineAlpha() const override { return 0; }
  void SetReach(const std::vector<ui::TRunList>&, const std::vector<ui::TRunList>&) override {}
  void Present(const std::uint8_t*, int, const std::vector<ui::TRect>&,
               const std::vector<ui::TRect>&) override {
    if (Presented) Presented();
  }
  std::uint8_t* PictureMemory() override { return nullptr; }
  bool ReadyToDraw() const override { return true; }
  void Show() override {}
  void Move(int, int) override {}
  void SetBounds(const ui::TRect&) override {}
  std::optional<ui::TPointF> PointerInWindow() const override { return std::nullopt; }
  bool CapturePointer() override { return true; }
  void ReleasePointer() override {}
  bool CaptureKeyboard() override { return true; }
  void ReleaseKeyboard() override {}

  ui::TWindowOptions Options;
  std::function<void()> Presented;
};

}  // namespace testing_support
