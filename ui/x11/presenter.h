#pragma once
/// Hands the changed rectangles of a window's image to the X server: through
/// shared memory when the server is on this machine, else as ordinary image
/// requests. With shared memory the image can live in a segment the server
/// reads (Picture()), so that presenting it copies nothing.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ui/core/types.h"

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
  /// row, the presenter's size) to the window at the same place. The image
  /// may change as soon as this returns, unless it is Picture().
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& rects);

  /// Shared memory for the window's whole image (the presenter's size, 4
  /// bytes a pixel, rows back to back, all clear at first), or null without
  /// shared memory. An image drawn here is presented straight from it, with
  /// no copy, but must be left alone while PictureFree() is false.
  std::uint8_t* Picture();
  /// False while the server may still be reading Picture(): a frame drawn
  /// into it now could reach the screen half old and half new.
  bool PictureFree() const { return segments_[kPicture].Unread.empty(); }

  /// Opaque pixels (0xFFRRGGBB, the presenter's size) that every presented
  /// pixel is laid over, as a compositor would lay it over the desktop; null
  /// to present the pixels as they are. Must stay valid while set.
  void SetBackground(const std::uint32_t* background) { background_ = background; }

  /// Takes the server's word that it has read a segment, or that it refused
  /// a put (then it never reads it); true when `event` was such a word for
  /// this presenter.
  bool HandleEvent(const xcb_generic_event_t& event);

  bool UsesSharedMemory() const { return segments_[0].Id != 0; }
  /// Presentations that went as image requests because every segment was
  /// still being read.
  std::uint64_t SegmentsBusyCount() const { return segmentsBusy_; }

 private:
  // The server reads a segment some time after the request that names it,
  // so a segment is written only once the server has said it is done with
  // it; two let a frame go out while the last one is still being read.
  struct Segment {
    std::uint32_t Id = 0;
    std::uint8_t* Memory = nullptr;
    std::size_t Size = 0;
    // The sequence numbers of puts of this segment that the server has not
    // yet said it read, or refused. The picture can be put again (an
    // exposure) before the last put was read.
    std::vector<std::uint32_t> Unread;
  };
  static constexpr std::size_t kPicture = 0;

  bool AttachSegment(Segment& segment, std::size_t size);
  Segment* FreeSegment();
  void PresentShared(Segment& segment, const std::uint8_t* pixels, int stride,
                     const std::vector<TRect>& rects);
  void PresentPicture(const std::vector<TRect>& rects);
  void PutShared(Segment& segment, const TRect& source, int sourceWidth, int sourceHeight,
                 const TRect& destination, std::uint32_t offset, bool last);
  void PresentByRequests(const std::uint8_t* pixels, int stride, const TRect& rect);
  /// Copies `count` pixels of row `y` from column `x` on, laid over the background if set.
  void CopyRow(std::uint8_t* out, const std::uint8_t* pixels, int stride, int x, int y,
               int count) const;

  XConnection& connection_;
  xcb_connection_t* c_;
  xcb_window_t window_;
  std::uint8_t depth_;
  int width_;
  int height_;
  xcb_gcontext_t gc_ = 0;
  bool swapBytes_ = false;
  const std::uint32_t* background_ = nullptr;
  std::array<Segment, 2> segments_;
  std::size_t next_ = 0;
  // Once the picture is handed out, only the other segment takes copies.
  bool pictureTaken_ = false;
  std::uint64_t segmentsBusy_ = 0;
  std::vector<TRect> clipped_;
  std::vector<std::uint8_t> rowBuffer_;
};

}  // namespace ui::x11
