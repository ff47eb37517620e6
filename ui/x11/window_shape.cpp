// The window's shapes: where it shows and where it takes presses. Each
// change makes the server, the manager and the compositor fetch the shape
// and repaint the window, so shapes change as rarely as what they follow.

#include <xcb/shape.h>

#include <algorithm>

#include "ui/rect_ops.h"
#include "ui/x11/window.h"

namespace ui::x11 {

namespace {

constexpr std::size_t kShapeRequestHeaderBytes = 16;
constexpr std::size_t kBytesPerShapeRectangle = 8;

}  // namespace

bool XWindow::SplitsInputShape() const {
  return composited_ && visual_.HasAlpha && connection_->HasInputShape();
}

void XWindow::ApplyShape() {
  if (!connection_->HasShape()) return;
  if (ShapedByReach()) {
    SendShape(XCB_SHAPE_SK_INPUT, BandedRectangles(pressableReach_));
    SendShape(XCB_SHAPE_SK_BOUNDING, BandedRectangles(shownReach_));
  } else if (SplitsInputShape()) {
    SendShape(XCB_SHAPE_SK_INPUT, shape_);
    SendShape(XCB_SHAPE_SK_BOUNDING, reach_);
  } else {
    if (inputShapeSent_) {
      // Back to an input area that is the bounding shape itself.
      xcb_shape_mask(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_PIXMAP_NONE);
      inputShapeSent_ = false;
    }
    SendShape(XCB_SHAPE_SK_BOUNDING, shape_);
  }
  shapeSent_ = true;
}

void XWindow::SetReach(const std::vector<TRunList>& pressable, const std::vector<TRunList>& shown) {
  const bool sendable = connection_->HasShape() && SplitsInputShape();
  if (!hasReach_) {
    hasReach_ = true;
    pressableReach_ = pressable;
    shownReach_ = shown;
    if (sendable) ApplyShape();
    return;
  }
  const bool pressableChanged = pressable != pressableReach_;
  if (pressableChanged) pressableReach_ = pressable;
  // The bounding shape only grows: shrinking it would cut off pixels still
  // on screen, and growth stops once the largest reach was seen.
  const bool shownGrew =
      UniteRows(shownReach_, shown, 0, static_cast<int>(shown.size()), reachScratch_);
  if (!sendable) return;
  if (pressableChanged) SendShape(XCB_SHAPE_SK_INPUT, BandedRectangles(pressableReach_));
  if (shownGrew) SendShape(XCB_SHAPE_SK_BOUNDING, BandedRectangles(shownReach_));
}

void XWindow::SendShape(std::uint8_t kind, const ShapeMask& mask) {
  SendShape(kind, mask.Rectangles());
}

void XWindow::SendShape(std::uint8_t kind, const std::vector<TRect>& rectangles) {
  const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4;
  const std::size_t limit = (maxBytes - kShapeRequestHeaderBytes) / kBytesPerShapeRectangle;
  const std::vector<TRect> rects = CoarsenRectangles(rectangles, limit);
  std::vector<xcb_rectangle_t> xRects;
  xRects.reserve(rects.size());
  for (const TRect& r : rects) {
    xRects.push_back({static_cast<std::int16_t>(r.X), static_cast<std::int16_t>(r.Y),
                      static_cast<std::uint16_t>(r.Width), static_cast<std::uint16_t>(r.Height)});
  }
  const xcb_void_cookie_t cookie =
      xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0,
                           static_cast<std::uint32_t>(xRects.size()), xRects.data());
  if (kind == XCB_SHAPE_SK_INPUT) {
    inputShapeSent_ = true;
    return;
  }
  // Events carry the low 16 bits of the last request the server had handled.
  lastShapeSequence_ = static_cast<std::uint16_t>(cookie.sequence);
  presentedAfterShape_ = {};
}

void XWindow::ReshapeAfterUpdate(const TRect& changedBounds) {
  if (!connection_->HasShape()) return;
  if (!SplitsInputShape()) {
    SendShape(XCB_SHAPE_SK_BOUNDING, shape_);
  } else {
    SendShape(XCB_SHAPE_SK_INPUT, shape_);
    if (!reach_.Include(shape_, changedBounds.Y, changedBounds.Y + changedBounds.Height)) return;
    SendShape(XCB_SHAPE_SK_BOUNDING, reach_);
  }
  shapeSent_ = true;
  if (viewable_) presentedAfterShape_ = changedBounds;
}

}  // namespace ui::x11
