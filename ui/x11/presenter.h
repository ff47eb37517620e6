#pragma once
/// Hands the changed rectangles of a window's image to the X server: through
/// one shared-memory segment holding the whole image when the server is on
/// this machine, else as ordinary image requests.

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "ui/types.h"

namespace ui::x11 {

class XConnection;

class Presenter {
 public:
  /// For a width x height image on `window` of `depth`; tries shared memory
  /// first (unless told not to) and falls back quietly.
  Presenter(XConnection& connection, xcb_window_t window, std::uint8_t depth, int width, int height,
            bool allowSharedMemory = true);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  /// Copies `rects` of the image (native-endian 0xAARRGGBB, `stride` bytes a
  /// row, the presenter's size) to the window at the same place.
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& rects);

  bool UsesSharedMemory() const { return segment_ != 0; }
  /// The shared segment (zero-filled, width * 4 bytes a row) when there is
  /// one: an image drawn straight into it is presented without a copy.
  std::uint8_t* SharedPixels() const { return shared_; }

 private:
  bool AttachSharedMemory();
  void PresentShared(const std::uint8_t* pixels, int stride, const TRect& rect);
  void PresentByRequests(const std::uint8_t* pixels, int stride, const TRect& rect);
  TRect Clipped(const TRect& rect) const;

  XConnection& connection_;
  xcb_connection_t* c_;
  xcb_window_t window_;
  std::uint8_t depth_;
  int width_;
  int height_;
  xcb_gcontext_t gc_ = 0;
  bool swapBytes_ = false;
  std::uint32_t segment_ = 0;
  std::uint8_t* shared_ = nullptr;
  std::size_t sharedSize_ = 0;
  std::vector<std::uint8_t> rowBuffer_;
};

}  // namespace ui::x11
