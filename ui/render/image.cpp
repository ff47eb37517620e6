#include "ui/render/image.h"

#include <algorithm>
#include <stdexcept>

namespace ui {
namespace {

void CheckSize(int width, int height) {
  // Large enough for any screen; a product that fits an int can be indexed safely.
  constexpr int kLargest = 1 << 14;
  if (width < 0 || height < 0 || width > kLargest || height > kLargest) {
    throw std::invalid_argument("an image size out of range");
  }
}

}  // namespace

TImage::TImage(int width, int height) {
  CheckSize(width, height);
  owned_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  view_ = {owned_.data(), width, height, width};
}

TImage::TImage(int width, int height, std::uint8_t* pixels) {
  CheckSize(width, height);
  if (pixels == nullptr) {
    *this = TImage(width, height);
    return;
  }
  view_ = {reinterpret_cast<TPixel*>(pixels), width, height, width};
}

}  // namespace ui
