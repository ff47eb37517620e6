#pragma once
/// A premultiplied 0xAARRGGBB picture in memory: what every drawing in the
/// engine reads and writes, whichever window system shows it in the end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/render/premultiplied.h"

namespace ui {

/// Pixels that someone else owns: Width x Height, Stride pixels a row.
struct TImageView {
  TPixel* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;

  TPixel* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Stride; }
};

/// A picture that owns its pixels, or one over memory the window system
/// reads (so the picture is not held twice). Starts all clear.
class TImage {
 public:
  TImage() = default;
  TImage(int width, int height);
  /// Over `pixels`, zero-filled, width * 4 bytes a row; they must outlive the image.
  TImage(int width, int height, std::uint8_t* pixels);
  // The view points into the owned pixels, which a move carries along.
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;
  TImage(TImage&&) noexcept = default;
  TImage& operator=(TImage&&) noexcept = default;

  const TImageView& View() const { return view_; }
  int Width() const { return view_.Width; }
  int Height() const { return view_.Height; }
  /// Bytes a row.
  int Stride() const { return view_.Stride * 4; }
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(view_.Pixels); }
  TPixel At(int x, int y) const { return view_.Row(y)[x]; }

 private:
  std::vector<TPixel> owned_;
  TImageView view_;
};

}  // namespace ui
