/*
 * Keeps a window's two shape regions, bounding (where it shows) and input (where it takes
 * presses), and sends them only when what they follow changes. Apply chooses one of three modes.
 * When the owner gave a reach and the shapes split, both shapes follow that reach. When they split
 * without a reach, the input shape takes the exact drawn outline and the bounding shape a
 * grow-only one. Otherwise the bounding shape follows the drawn outline and the input shape is
 * reset. FollowPicture, Rescan and SetReach all feed these masks. Send records each bounding
 * request's sequence so that ExposedByOwnShape can recognise the exposures it causes.
 */
#include "ui/x11/window_shape.h"

#include <xcb/shape.h>

#include <algorithm>

#include "ui/core/rect_ops.h"
#include "ui/render/pixel_kernels.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

namespace {

// A shape-rectangles request has a fixed 16-byte header, and each rectangle adds four 16-bit
// fields.
constexpr std::size_t kShapeRequestHeaderBytes = 16;
constexpr std::size_t kBytesPerShapeRectangle = 8;

}  // namespace

WindowShape::WindowShape(XConnection& connection, xcb_window_t window, int width, int height)
    : connection_(connection),
      c_(connection.Get()),
      window_(window),
      drawn_(width, height),
      grown_(width, height) {}

// Split shapes need both an alpha that shows and the server's input-shape support.
bool WindowShape::Splits() const { return alphaShown_ && connection_.HasInputShape(); }

std::uint8_t WindowShape::OutlineAlpha() const {
  return ShapedByReach() ? kNoOutline : drawn_.MinimumAlpha();
}

void WindowShape::Apply() {
  // Without the shape extension nothing is sent and sent_ stays false, so ApplyAgain does nothing
  // either.
  if (!connection_.HasShape()) return;
  if (ShapedByReach()) {
    Send(XCB_SHAPE_SK_INPUT, BandedRectangles(pressableReach_));
    Send(XCB_SHAPE_SK_BOUNDING, BandedRectangles(shownReach_));
  } else if (Splits()) {
    Send(XCB_SHAPE_SK_INPUT, drawn_);
    Send(XCB_SHAPE_SK_BOUNDING, grown_);
  } else {
    if (inputSent_) {
      // Back to an input area that is the bounding shape itself.
      xcb_shape_mask(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_PIXMAP_NONE);
      inputSent_ = false;
    }
    Send(XCB_SHAPE_SK_BOUNDING, drawn_);
  }
  sent_ = true;
}

void WindowShape::SetReach(const std::vector<TRunList>& pressable,
                           const std::vector<TRunList>& shown) {
  // The reach is stored even when it cannot be sent, so a later Apply, after a compositor arrives,
  // sends it whole.
  const bool sendable = connection_.HasShape() && Splits();
  if (!hasReach_) {
    // The first reach replaces both stored reaches and is sent through Apply.
    hasReach_ = true;
    pressableReach_ = pressable;
    shownReach_ = shown;
    if (sendable) Apply();
    return;
  }
  const bool pressableChanged = pressable != pressableReach_;
  if (pressableChanged) pressableReach_ = pressable;
  // The bounding shape only grows: shrinking it would cut off pixels still
  // on screen, and growth stops once the largest reach was seen.
  const bool shownGrew =
      UniteRows(shownReach_, shown, 0, static_cast<int>(shown.size()), reachScratch_);
  // Returning here keeps the stored reach current without sending anything.
  if (!sendable) return;
  if (pressableChanged) Send(XCB_SHAPE_SK_INPUT, BandedRectangles(pressableReach_));
  if (shownGrew) Send(XCB_SHAPE_SK_BOUNDING, BandedRectangles(shownReach_));
}

void WindowShape::Send(std::uint8_t kind, const ShapeMask& mask) { Send(kind, mask.Rectangles()); }

void WindowShape::Send(std::uint8_t kind, const std::vector<TRect>& rectangles) {
  const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4;
  // The maximum request length is in 4-byte units. For 65535 units that is 262140 bytes, so
  // (262140 − 16) / 8 = 32765 rectangles fit in one request.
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
  // Only bounding changes expose pixels, so an input request neither records its sequence nor
  // clears the presented box.
  if (kind == XCB_SHAPE_SK_INPUT) {
    inputSent_ = true;
    return;
  }
  // Events carry the low 16 bits of the last request the server had handled.
  lastShapeSequence_ = static_cast<std::uint16_t>(cookie.sequence);
  // Cleared so that the exposures this request causes are repainted. FollowPicture alone sets the
  // box again right after its own request.
  presentedAfterShape_ = {};
}

void WindowShape::FollowPicture(const std::uint8_t* pixels, int stride,
                                const std::vector<TRect>& changed,
                                const std::vector<TRect>& outlineChanged, bool viewable) {
  // Shaped by the reach, the drawn outline is not looked at: a change of
  // compositor scans it whole again.
  if (ShapedByReach() || !drawn_.Update(pixels, stride, outlineChanged)) return;
  if (!connection_.HasShape()) return;
  const TRect changedBounds = BoundingBox(changed);
  if (!Splits()) {
    Send(XCB_SHAPE_SK_BOUNDING, drawn_);
  } else {
    Send(XCB_SHAPE_SK_INPUT, drawn_);
    // Include returns false when the grown outline did not grow within the changed rows. The
    // bounding shape is then not resent, and the box stays as it was.
    if (!grown_.Include(drawn_, changedBounds.Y, changedBounds.Y + changedBounds.Height)) return;
    Send(XCB_SHAPE_SK_BOUNDING, grown_);
  }
  sent_ = true;
  // The changed box counts as presented right after the request only while the window shows.
  if (viewable) presentedAfterShape_ = changedBounds;
}

void WindowShape::Rescan(const std::uint8_t* pixels, int stride) {
  // With null pixels the drawn mask keeps what it last saw.
  if (pixels != nullptr) drawn_.UpdateAll(pixels, stride);
  // What the bounding shape let show so far lies within what is drawn now.
  grown_.CopyFrom(drawn_);
  Apply();
}

bool WindowShape::ExposedByOwnShape(const xcb_expose_event_t& event) const {
  // The check compares 16-bit sequences, and the exposure must lie wholly inside the box. For a
  // box at (10,10) sized 20×20, an exposure at (12,12) sized 5×5 ends at 17 ≤ 30 and is skipped.
  if (event.sequence != lastShapeSequence_ || presentedAfterShape_.IsEmpty()) return false;
  const TRect& r = presentedAfterShape_;
  return event.x >= r.X && event.y >= r.Y && event.x + event.width <= r.X + r.Width &&
         event.y + event.height <= r.Y + r.Height;
}

}  // namespace ui::x11
