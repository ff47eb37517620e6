// What lies under the window's soft edges: a compositor that blends them
// over whatever is beneath, or, where none runs, the desktop's published
// picture, which every presented pixel is laid over.

#include <xcb/xfixes.h>

#include "ui/x11/window.h"

namespace ui::x11 {

void XWindow::WatchCompositor() {
  if (connection_->HasXFixes() && connection_->Atoms().CompositorSelection != XCB_ATOM_NONE) {
    xcb_xfixes_select_selection_input(c_, window_, connection_->Atoms().CompositorSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  }
  // A new wallpaper, or a screen of a new size, changes the desktop's picture.
  connection_->WatchRoot();
  composited_ = connection_->HasCompositor();
  ReadDesktop();
  shape_.SetMinimumAlpha(OutlineThreshold());
}

std::uint8_t XWindow::OutlineThreshold() const {
  // Laid over the desktop's picture, a faint pixel shows as it should.
  return AlphaShown() || !desktopPixels_.empty() ? 1 : kUncompositedMinimumAlpha;
}

void XWindow::ReadDesktop() {
  desktopArea_ = bounds_;
  if (AlphaShown()) {
    desktopPixels_ = {};
  } else {
    desktopPixels_ = desktop_.Read(bounds_);
  }
  presenter_->SetBackground(desktopPixels_.empty() ? nullptr : desktopPixels_.data());
}

void XWindow::SetCompositorPresent(bool present) {
  if (present == composited_) return;
  composited_ = present;
  if (sight_) sight_->SetComposited(composited_);
  ReadDesktop();
  Restyle();
}

void XWindow::Restyle() {
  shape_.SetMinimumAlpha(OutlineThreshold());
  if (pixels_ != nullptr) shape_.UpdateAll(pixels_, stride_);
  // What the bounding shape let show so far lies within what is drawn now.
  reach_.CopyFrom(shape_);
  ApplyShape();
  // Uncovered pixels were shown differently by whoever composited them.
  PresentAll();
}

void XWindow::PresentAll() {
  if (pixels_ != nullptr && viewable_) {
    presenter_->Present(pixels_, stride_, {{0, 0, bounds_.Width, bounds_.Height}});
  }
}

void XWindow::FollowDesktopAfterMove() {
  if (sight_) sight_->Moved(bounds_);
  // Only a window laid over the picture needs the part under its new place.
  if (desktopPixels_.empty() || (bounds_.X == desktopArea_.X && bounds_.Y == desktopArea_.Y)) {
    return;
  }
  ReadDesktop();
  Restyle();
}

}  // namespace ui::x11
