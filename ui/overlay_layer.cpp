/*
 * Keeps a layer image of the paint items from index `first` onward. Update and Draw paint each
 * item into its own surface the size of its bounds. Compose rebuilds the given areas of the pixel
 * buffer by clearing them and laying every element over them. It then records, for each row, the
 * span of pixels that are not zero.
 */
#include "ui/overlay_layer.h"

#include <algorithm>
#include <new>

#include "ui/canvas.h"

namespace ui {

OverlayLayer::OverlayLayer(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<TPixel*>(std::calloc(static_cast<std::size_t>(std::max(width, 1)) *
                                                   static_cast<std::size_t>(std::max(height, 1)),
                                               sizeof(TPixel)))) {
  if (!pixels_) throw std::bad_alloc();
  extents_.resize(static_cast<std::size_t>(std::max(height, 0)));
}

void OverlayLayer::Update(const std::vector<TPaintItem>& items, std::size_t first,
                          const std::vector<std::size_t>& changed, bool all) {
  const std::size_t count = items.size() > first ? items.size() - first : 0;
  // A different item count or `all` repaints every element. Otherwise only the `changed` indices
  // are redrawn; they count in `items`, and those below `first` are skipped.
  if (all || elements_.size() != count) {
    elements_.resize(count);
    painter_.Forget(items);
    for (std::size_t i = 0; i < count; ++i) Draw(elements_[i], items[first + i]);
    return;
  }
  for (std::size_t index : changed) {
    if (index >= first) Draw(elements_[index - first], items[index]);
  }
}

void OverlayLayer::Draw(Element& element, const TPaintItem& item) {
  const TRect& b = item.Bounds;
  if (b.IsEmpty()) {
    element.Bounds = b;
    element.Surface.reset();
    return;
  }
  // A surface of the same size is reused when only its position moves.
  if (!element.Surface || element.Bounds.Width != b.Width || element.Bounds.Height != b.Height) {
    element.Surface = MakeImageSurface(b.Width, b.Height);
  }
  element.Bounds = b;
  TCanvas canvas(element.Surface.get());
  // The clear removes the previous paint from a reused surface.
  canvas.Clear({{0, 0, b.Width, b.Height}});
  // With the origin set to the bounds' corner, the item paints in layer coordinates.
  canvas.SetOrigin(b.X, b.Y);
  painter_.Paint(canvas, item);
  // Flushes so that the raw data read in Compose holds this paint.
  cairo_surface_flush(element.Surface.get());
}

void OverlayLayer::Compose(const std::vector<TRect>& areas) {
  for (const TRect& area : areas) {
    // Clips the area to the layer. Example: X=-5, Width=20 on a 10-wide layer gives columns 0 to
    // 10.
    const int left = std::max(area.X, 0);
    const int right = std::min(area.X + area.Width, width_);
    const int top = std::max(area.Y, 0);
    const int bottom = std::min(area.Y + area.Height, height_);
    for (int y = top; y < bottom; ++y) {
      TPixel* row = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
      for (TPixel* p = row + left; p != row + right; ++p) {
        // Pixels that are already clear are left unwritten.
        if (*p != 0) *p = 0;
      }
    }
    for (const Element& e : elements_) {
      if (!e.Surface) continue;
      const int x0 = std::max(left, e.Bounds.X);
      const int x1 = std::min(right, e.Bounds.X + e.Bounds.Width);
      const int y0 = std::max(top, e.Bounds.Y);
      const int y1 = std::min(bottom, e.Bounds.Y + e.Bounds.Height);
      if (x0 >= x1 || y0 >= y1) continue;
      const auto* data = cairo_image_surface_get_data(e.Surface.get());
      const int stride = cairo_image_surface_get_stride(e.Surface.get());
      for (int y = y0; y < y1; ++y) {
        const auto* source =
            reinterpret_cast<const TPixel*>(data + (y - e.Bounds.Y) * stride) - e.Bounds.X;
        TPixel* target = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = x0; x < x1; ++x) target[x] = Over(source[x], target[x]);
      }
    }
    for (int y = top; y < bottom; ++y) MeasureExtent(y);
  }
}

void OverlayLayer::MeasureExtent(int y) {
  const TPixel* row = Row(y);
  int left = 0;
  while (left < width_ && row[left] == 0) ++left;
  int right = width_;
  while (right > left && row[right - 1] == 0) --right;
  // An all-clear row stores {width_, width_}.
  extents_[static_cast<std::size_t>(y)] = {left, right};
}

}  // namespace ui
