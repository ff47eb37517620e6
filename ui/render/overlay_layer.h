#pragma once
/// Everything drawn above the glow (ring, disc, text), kept as one
/// premultiplied layer. These change a few times a second at most while the
/// glow under them changes every frame, so a frame lays this layer over the
/// glow instead of drawing them again.
///
/// Each element is drawn alone, unclipped, into a small layer of its own and
/// the layers are laid together by us: a pixel then depends only on what the
/// elements look like, never on which areas were redrawn around it (a text
/// engine may round an edge pixel a level apart under different clips).

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "ui/render/control_painter.h"
#include "ui/render/image.h"
#include "ui/render/paint_list.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/premultiplied.h"

namespace ui {

class OverlayLayer {
  struct FreeDeleter {
    void operator()(TPixel* p) const { std::free(p); }
  };

 public:
  OverlayLayer(int width, int height);

  /// Draws again the layers of `items` from index `first` on whose index is
  /// in `changed`, or all of them when `all` or when their number changed;
  /// true when it drew all. Otherwise it adds to `moved` where the layer's
  /// pixels may now differ: the box of the pixels that really changed for an
  /// element redrawn in its place (often a few glyphs of a label), both
  /// boxes for one that moved or changed size.
  bool Update(const std::vector<TPaintItem>& items, std::size_t first,
              const std::vector<std::size_t>& changed, bool all, std::vector<TRect>& moved);
  /// Lays the element layers together again inside `areas`, or over the
  /// whole layer when Update moved its storage.
  void Compose(const std::vector<TRect>& areas);

  /// The pixels of row `y` from the first to the last one that is not clear;
  /// empty when the row is all clear. The glow is laid over nothing outside it.
  TRun Extent(int y) const { return extents_[static_cast<std::size_t>(y)]; }
  /// The columns of row `y` the layer holds pixels for; all others are clear.
  TRun Stored(int y) const {
    return y >= box_.Y && y < box_.Y + box_.Height ? TRun{box_.X, box_.X + box_.Width} : TRun{};
  }
  /// The pixel at (x, y), and those to its right, within Stored(y).
  const TPixel* At(int x, int y) const {
    return pixels_.get() + static_cast<std::ptrdiff_t>(y - box_.Y) * box_.Width + (x - box_.X);
  }
  /// A row of clear pixels, as wide as the layer.
  const TPixel* ClearRow() const { return clearRow_.data(); }

 private:
  struct Element {
    TRect Bounds;
    TImage Surface;
  };
  void Draw(Element& element, const TPaintItem& item);
  /// Draws the element again where it was, and gives the box of the pixels
  /// that differ from its last drawing, in drawing coordinates.
  TRect Redraw(Element& element, const TPaintItem& item);
  void FitStorage();
  void ComposeArea(const TRect& area);
  TPixel* WritableAt(int x, int y) { return const_cast<TPixel*>(std::as_const(*this).At(x, y)); }
  void MeasureExtent(int y);

  int width_;
  int height_;
  // Only the box the elements reach is stored: a layer of the whole window
  // would hold mostly clear pixels, and every row the elements reach would
  // take memory across the whole width.
  TRect box_;
  bool storageMoved_ = false;
  std::unique_ptr<TPixel, FreeDeleter> pixels_;
  std::vector<TPixel> clearRow_;
  std::vector<TRun> extents_;
  std::vector<Element> elements_;
  // An element's last drawing while it is drawn again, to compare with.
  TImage previous_;
  ControlPainter painter_;
};

}  // namespace ui
