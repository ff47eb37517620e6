#pragma once
/// A window's shapes: where it shows and where it takes presses. Each
/// change makes the server, the manager and the compositor fetch the shape
/// and repaint the window, so shapes change as rarely as what they follow.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "ui/core/types.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/shape_mask.h"

namespace ui::x11 {

class XConnection;

class WindowShape {
 public:
  WindowShape(XConnection& connection, xcb_window_t window, int width, int height);
  WindowShape(const WindowShape&) = delete;
  WindowShape& operator=(const WindowShape&) = delete;

  /// Whether something shows the window's alpha (a compositor over an ARGB
  /// visual): then presses follow the drawn pixels or the reach apart from
  /// what shows, where the server has input shapes.
  void SetAlphaShown(bool shown) { alphaShown_ = shown; }
  /// The alpha from which a drawn pixel belongs to the shape.
  void SetMinimumAlpha(std::uint8_t minimumAlpha) { drawn_.SetMinimumAlpha(minimumAlpha); }
  /// The alpha from which a pixel belongs to the window's outline, or
  /// kNoOutline while the shape follows the controls' reach instead.
  std::uint8_t OutlineAlpha() const;

  /// Sends both shapes as they stand.
  void Apply();
  /// Sends them again where they were sent before: a manager that took the
  /// window on copies them onto its frame only as they change.
  void ApplyAgain() {
    if (sent_) Apply();
  }
  /// See XWindow::SetReach.
  void SetReach(const std::vector<TRunList>& pressable, const std::vector<TRunList>& shown);
  /// Follows the drawn outline where a pixel crossed the minimum alpha
  /// (`outlineChanged`) among the `changed` areas; `viewable` when the
  /// window shows, so that the exposures the shape makes there can be told
  /// apart.
  void FollowPicture(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
                     const std::vector<TRect>& outlineChanged, bool viewable);
  /// Scans the whole picture again after the minimum alpha or the
  /// compositor changed, and sends the shapes.
  void Rescan(const std::uint8_t* pixels, int stride);
  /// Whether an exposure was made by the bounding shape growing over
  /// pixels that were presented right after it, and so needs no repaint.
  bool ExposedByOwnShape(const xcb_expose_event_t& event) const;

 private:
  bool Splits() const;
  bool ShapedByReach() const { return hasReach_ && Splits(); }
  void Send(std::uint8_t kind, const ShapeMask& mask);
  void Send(std::uint8_t kind, const std::vector<TRect>& rectangles);

  XConnection& connection_;
  xcb_connection_t* c_;
  xcb_window_t window_;
  bool alphaShown_ = false;
  // What is drawn: alpha above 0 with a compositor, else a visible share.
  ShapeMask drawn_;
  // With a compositor, everything drawn since it came. The alpha channel
  // already hides clear pixels, so the bounding shape only has to keep the
  // window from showing what was never drawn; it follows this grow-only
  // outline, which stops changing once the pulse has reached its full size,
  // while the exact outline goes to the input shape. A bounding shape that
  // changed every frame made the server, the compositor and a reparenting
  // manager (which copies it onto its frame) redo their regions every frame.
  ShapeMask grown_;
  // The reach the owner gave: what may take presses now, and all that was
  // ever said to show.
  bool hasReach_ = false;
  std::vector<TRunList> pressableReach_;
  std::vector<TRunList> shownReach_;
  TRunList reachScratch_;
  bool sent_ = false;
  bool inputSent_ = false;
  // Growing the bounding shape exposes the new part, widened by the server
  // to its bounding box when it has many pieces. Within the changed pixels'
  // box every pixel is either presented right after the shape request or
  // still on screen (the window has no background), so such exposures are
  // skipped.
  std::uint16_t lastShapeSequence_ = 0;
  TRect presentedAfterShape_;
};

}  // namespace ui::x11
