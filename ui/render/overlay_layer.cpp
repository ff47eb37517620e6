/*
 * Keeps one surface per paint item from `first` on, each drawn alone at the size of its bounds. It
 * also keeps a composed layer, stored only over the box the drawn elements reach inside the
 * window. Update redraws elements and reports the areas that changed, and FitStorage reallocates
 * when that box changes. Compose, called after Update, lays the elements together in item order
 * within those areas and measures each recomposed row.
 */
#include "ui/render/overlay_layer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ui/core/rect_ops.h"
#include "ui/render/canvas.h"

namespace ui {

OverlayLayer::OverlayLayer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      clearRow_(static_cast<std::size_t>(width_)) {
  // One run per row; clearRow_ holds width_ clear pixels.
  extents_.resize(static_cast<std::size_t>(height_));
}

bool OverlayLayer::Update(const std::vector<TPaintItem>& items, std::size_t first,
                          const std::vector<std::size_t>& changed, bool all,
                          std::vector<TRect>& moved) {
  const std::size_t count = items.size() > first ? items.size() - first : 0;
  // When the count differs, elements_ no longer lines up with items by index. Everything is then
  // drawn again, and nothing is added to `moved`.
  const bool drawAll = all || elements_.size() != count;
  if (drawAll) {
    elements_.resize(count);
    painter_.Forget(items);
    for (std::size_t i = 0; i < count; ++i) Draw(elements_[i], items[first + i]);
  } else {
    for (std::size_t index : changed) {
      if (index < first) continue;
      Element& element = elements_[index - first];
      const TPaintItem& item = items[index];
      // An element in the same non-empty place reports only its differing pixels. Otherwise both
      // the old box and the new one are reported.
      if (element.Bounds == item.Bounds && !item.Bounds.IsEmpty()) {
        const TRect differs = Redraw(element, item);
        if (!differs.IsEmpty()) moved.push_back(differs);
        continue;
      }
      if (!element.Bounds.IsEmpty()) moved.push_back(element.Bounds);
      Draw(element, item);
      if (!item.Bounds.IsEmpty()) moved.push_back(item.Bounds);
    }
  }
  FitStorage();
  return drawAll;
}

TRect OverlayLayer::Redraw(Element& element, const TPaintItem& item) {
  // After the swap, previous_ holds the last drawing, and Draw reuses the other image as storage.
  // The bounds are equal, so both views have the same size.
  std::swap(previous_, element.Surface);
  Draw(element, item);
  const TImageView& now = element.Surface.View();
  const TImageView& before = previous_.View();
  const auto rowBytes = static_cast<std::size_t>(now.Width) * sizeof(TPixel);
  int top = now.Height;
  int bottom = 0;
  int left = now.Width;
  int right = 0;
  for (int y = 0; y < now.Height; ++y) {
    const TPixel* a = now.Row(y);
    const TPixel* b = before.Row(y);
    // A row that differs has at least one differing pixel, so both scans below stop inside the
    // row.
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y + 1;
    int l = 0;
    while (a[l] == b[l]) ++l;
    int r = now.Width;
    while (a[r - 1] == b[r - 1]) --r;
    left = std::min(left, l);
    right = std::max(right, r);
  }
  if (top >= bottom) return {};
  // Example: differing columns 3 to 9 on rows 2 to 4 of an element at (100, 50) give {103, 52, 7,
  // 3}.
  return {element.Bounds.X + left, element.Bounds.Y + top, right - left, bottom - top};
}

void OverlayLayer::Draw(Element& element, const TPaintItem& item) {
  const TRect& b = item.Bounds;
  // An element with an empty surface is skipped by FitStorage and ComposeArea.
  if (b.IsEmpty()) {
    element.Bounds = b;
    element.Surface = TImage();
    return;
  }
  if (element.Surface.Width() != b.Width || element.Surface.Height() != b.Height) {
    element.Surface = TImage(b.Width, b.Height);
  }
  element.Bounds = b;
  TCanvas canvas(element.Surface.View());
  // A reused surface still holds its last drawing. Its pixel (0, 0) stands for (b.X, b.Y), as
  // Redraw and ComposeArea read it.
  canvas.Clear({{0, 0, b.Width, b.Height}});
  canvas.SetOrigin(b.X, b.Y);
  painter_.Paint(canvas, item);
}

void OverlayLayer::FitStorage() {
  TRect box;
  for (const Element& e : elements_) {
    if (e.Surface.Width() > 0) box = Bound(box, e.Bounds);
  }
  box = Intersection(box, {0, 0, width_, height_});
  // Every empty box is normalised to {} so that it compares equal to box_ and the storage is kept.
  if (box.IsEmpty()) box = {};
  if (box == box_) return;
  box_ = box;
  pixels_.reset(static_cast<TPixel*>(
      std::calloc(static_cast<std::size_t>(std::max(box_.Width * box_.Height, 1)), sizeof(TPixel))));
  if (!pixels_) throw std::bad_alloc();
  std::fill(extents_.begin(), extents_.end(), TRun{});
  storageMoved_ = true;
}

void OverlayLayer::Compose(const std::vector<TRect>& areas) {
  // New storage is laid together whole, once, which covers every area.
  if (storageMoved_) {
    storageMoved_ = false;
    ComposeArea(box_);
    return;
  }
  for (const TRect& area : areas) ComposeArea(area);
}

void OverlayLayer::ComposeArea(const TRect& wanted) {
  const TRect area = Intersection(wanted, box_);
  if (area.IsEmpty()) return;
  const int left = area.X;
  const int right = area.X + area.Width;
  const int top = area.Y;
  const int bottom = area.Y + area.Height;
  for (int y = top; y < bottom; ++y) {
    TPixel* row = WritableAt(left, y);
    for (TPixel* p = row; p != row + area.Width; ++p) {
      // Pixels that are already clear are left unwritten.
      if (*p != 0) *p = 0;
    }
  }
  for (const Element& e : elements_) {
    if (e.Surface.Width() == 0) continue;
    const int x0 = std::max(left, e.Bounds.X);
    const int x1 = std::min(right, e.Bounds.X + e.Bounds.Width);
    const int y0 = std::max(top, e.Bounds.Y);
    const int y1 = std::min(bottom, e.Bounds.Y + e.Bounds.Height);
    if (x0 >= x1 || y0 >= y1) continue;
    const TImageView& view = e.Surface.View();
    for (int y = y0; y < y1; ++y) {
      const TPixel* source = view.Row(y - e.Bounds.Y) + (x0 - e.Bounds.X);
      TPixel* target = WritableAt(x0, y);
      // Elements are laid in item order, so later items cover earlier ones.
      for (int i = 0; i < x1 - x0; ++i) target[i] = Over(source[i], target[i]);
    }
  }
  // Only the recomposed rows are measured; other rows keep their runs.
  for (int y = top; y < bottom; ++y) MeasureExtent(y);
}

void OverlayLayer::MeasureExtent(int y) {
  const TRun stored = Stored(y);
  const TPixel* row = At(stored.Left, y);
  int left = stored.Left;
  while (left < stored.Right && row[left - stored.Left] == 0) ++left;
  int right = stored.Right;
  while (right > left && row[right - 1 - stored.Left] == 0) --right;
  extents_[static_cast<std::size_t>(y)] = left < right ? TRun{left, right} : TRun{};
}

}  // namespace ui
