#include "ui/x11/presenter.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "ui/core/rect_ops.h"
#include "ui/render/pixel_kernels.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

namespace {

constexpr std::size_t kPutImageHeaderBytes = 24;
/// Below this a frame costs less copied into the requests than announced
/// through a segment and answered; above it the copy through the socket
/// costs both sides more than the segment's word of completion.
constexpr std::size_t kSmallFrameBytes = 32 * 1024;
/// What a rectangle sent apart costs the server and the compositor, in pixels
/// sent within a larger one: a request of its own, and for the compositor
/// one more to fetch and paint through.
constexpr std::size_t kPixelsARectCosts = 1000;

bool ServerOrderIsNative(xcb_connection_t* connection) {
  const bool serverLittle =
      xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  return serverLittle == (std::endian::native == std::endian::little);
}

std::size_t BytesOf(const TRect& r) { return static_cast<std::size_t>(r.Width) * r.Height * 4; }

}  // namespace

Presenter::Presenter(XConnection& connection, xcb_window_t window, std::uint8_t depth, int width,
                     int height, bool allowSharedMemory)
    : connection_(connection),
      c_(connection.Get()),
      window_(window),
      depth_(depth),
      width_(width),
      height_(height) {
  gc_ = xcb_generate_id(c_);
  xcb_void_cookie_t gcCookie = xcb_create_gc_checked(c_, gc_, window_, 0, nullptr);
  if (xcb_generic_error_t* error = xcb_request_check(c_, gcCookie)) {
    std::free(error);
    gc_ = 0;
    throw std::runtime_error("the X server refused a graphics context for the window");
  }
  swapBytes_ = !ServerOrderIsNative(c_);
  // Shared pixels are read by the server as they are, so it must agree on
  // byte order. A frame never changes more than the whole image, and pages
  // of a segment that are never written take no memory.
  if (allowSharedMemory && connection_.HasShm() && !swapBytes_) {
    const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
    for (Segment& segment : segments_) {
      if (!AttachSegment(segment, size)) break;
    }
    if (segments_[1].Id == 0 && segments_[0].Id != 0) {
      xcb_shm_detach(c_, segments_[0].Id);
      munmap(segments_[0].Memory, segments_[0].Size);
      segments_[0] = {};
    }
  }
}

Presenter::~Presenter() {
  for (Segment& segment : segments_) {
    if (segment.Id != 0) xcb_shm_detach(c_, segment.Id);
    if (segment.Memory != nullptr) munmap(segment.Memory, segment.Size);
  }
  if (gc_ != 0) xcb_free_gc(c_, gc_);
}

bool Presenter::AttachSegment(Segment& segment, std::size_t size) {
  // A segment the server makes and passes as a file needs no System V id,
  // so nothing is left behind if we die, and no other IPC namespace can mix
  // it up with its own.
  const std::uint32_t id = xcb_generate_id(c_);
  auto reply = GetReply<xcb_shm_create_segment_reply_t>(
      c_, xcb_shm_create_segment_reply,
      xcb_shm_create_segment(c_, id, static_cast<std::uint32_t>(size), 0));
  if (!reply || reply->nfd != 1) return false;
  const int fd = xcb_shm_create_segment_reply_fds(c_, reply.get())[0];
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (memory == MAP_FAILED) {
    xcb_shm_detach(c_, id);
    return false;
  }
  segment = {id, static_cast<std::uint8_t*>(memory), size, {}};
  return true;
}

bool Presenter::HandleEvent(const xcb_generic_event_t& event) {
  if (!connection_.HasShm()) return false;
  // A refused put brings an error and no completion: without this its
  // segment would stay busy for good, and the picture would never be drawn
  // again.
  const bool refused = event.response_type == 0;
  if (!refused && (event.response_type & 0x7F) != connection_.ShmEventBase() + XCB_SHM_COMPLETION) {
    return false;
  }
  for (Segment& segment : segments_) {
    if (segment.Id == 0) continue;
    if (!refused &&
        reinterpret_cast<const xcb_shm_completion_event_t&>(event).shmseg != segment.Id) {
      continue;
    }
    const auto put = std::find(segment.Unread.begin(), segment.Unread.end(), event.full_sequence);
    if (put != segment.Unread.end()) {
      segment.Unread.erase(put);
      return true;
    }
  }
  return false;
}

std::uint8_t* Presenter::Picture() {
  if (!UsesSharedMemory()) return nullptr;
  pictureTaken_ = true;
  return segments_[kPicture].Memory;
}

Presenter::Segment* Presenter::FreeSegment() {
  // Take turns, so that a frame goes to the segment read longest ago.
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const std::size_t index = (next_ + i) % segments_.size();
    Segment& segment = segments_[index];
    if (pictureTaken_ && index == kPicture) continue;
    if (segment.Unread.empty()) {
      next_ = (next_ + i + 1) % segments_.size();
      return &segment;
    }
  }
  return nullptr;
}

void Presenter::Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& rects) {
  clipped_.clear();
  for (const TRect& r : rects) {
    const TRect rect = Intersection(r, {0, 0, width_, height_});
    if (!rect.IsEmpty()) clipped_.push_back(rect);
  }
  if (clipped_.empty()) return;
  OneBoxWhereCheaper(clipped_, kPixelsARectCosts);
  std::size_t bytes = 0;
  for (const TRect& r : clipped_) bytes += BytesOf(r);
  // A frame of a few glyphs or a rim a pixel wide goes in the requests: the
  // server copies it before it returns to us, so no word of completion comes
  // back, and neither it nor we wake again for one.
  if (bytes <= kSmallFrameBytes) {
    for (const TRect& rect : clipped_) PresentByRequests(pixels, stride, rect);
    return;
  }
  // Laid over the desktop, the picture must be copied all the same.
  if (UsesSharedMemory() && pixels == segments_[kPicture].Memory && background_ == nullptr &&
      stride == width_ * 4) {
    PresentPicture(clipped_);
    return;
  }
  if (UsesSharedMemory()) {
    // Overlapping rectangles (exposures can overlap) may add up to more
    // than the segment holds; their bounding box never does.
    if (bytes > segments_[0].Size) clipped_.assign(1, BoundingBox(clipped_));
    if (Segment* segment = FreeSegment()) {
      PresentShared(*segment, pixels, stride, clipped_);
      return;
    }
    // Both still being read: the pixels travel in the requests instead,
    // which the server copies before it returns to us.
    ++segmentsBusy_;
  }
  for (const TRect& rect : clipped_) PresentByRequests(pixels, stride, rect);
}

void Presenter::PresentShared(Segment& segment, const std::uint8_t* pixels, int stride,
                              const std::vector<TRect>& rects) {
  // Each rectangle is packed as an image of its own, one after another, so
  // a frame touches only as much of the segment as it changed.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TRect& rect = rects[i];
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
    for (int y = 0; y < rect.Height; ++y) {
      CopyRow(segment.Memory + offset + static_cast<std::size_t>(y) * rowBytes, pixels, stride,
              rect.X, rect.Y + y, rect.Width);
    }
    PutShared(segment, {0, 0, rect.Width, rect.Height}, rect.Width, rect.Height, rect,
              static_cast<std::uint32_t>(offset), i + 1 == rects.size());
    offset += BytesOf(rect);
  }
}

void Presenter::PresentPicture(const std::vector<TRect>& rects) {
  Segment& picture = segments_[kPicture];
  for (std::size_t i = 0; i < rects.size(); ++i) {
    PutShared(picture, rects[i], width_, height_, rects[i], 0, i + 1 == rects.size());
  }
}

void Presenter::PutShared(Segment& segment, const TRect& source, int sourceWidth, int sourceHeight,
                          const TRect& destination, std::uint32_t offset, bool last) {
  // The server handles requests in order, so word of the last put covers
  // the ones before it.
  const xcb_void_cookie_t put = xcb_shm_put_image(
      c_, window_, gc_, static_cast<std::uint16_t>(sourceWidth),
      static_cast<std::uint16_t>(sourceHeight), static_cast<std::uint16_t>(source.X),
      static_cast<std::uint16_t>(source.Y), static_cast<std::uint16_t>(source.Width),
      static_cast<std::uint16_t>(source.Height), static_cast<std::int16_t>(destination.X),
      static_cast<std::int16_t>(destination.Y), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0,
      segment.Id, offset);
  if (last) segment.Unread.push_back(put.sequence);
}

void Presenter::CopyRow(std::uint8_t* out, const std::uint8_t* pixels, int stride, int x, int y,
                        int count) const {
  // Rows of the image, of a segment and of the request buffer all start on
  // a pixel boundary.
  const auto* in =
      reinterpret_cast<const TPixel*>(pixels + static_cast<std::ptrdiff_t>(y) * stride) + x;
  const TPixel* under =
      background_ != nullptr ? background_ + static_cast<std::ptrdiff_t>(y) * width_ + x : nullptr;
  LayOverOpaque(in, under, reinterpret_cast<TPixel*>(out), count);
}

void Presenter::PresentByRequests(const std::uint8_t* pixels, int stride, const TRect& rect) {
  const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
  const std::size_t maxBytes =
      static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4 - kPutImageHeaderBytes;
  const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, maxBytes / rowBytes));
  for (int top = rect.Y; top < rect.Y + rect.Height; top += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, rect.Y + rect.Height - top);
    rowBuffer_.resize(rowBytes * rows);
    for (int i = 0; i < rows; ++i) {
      CopyRow(rowBuffer_.data() + i * rowBytes, pixels, stride, rect.X, top + i, rect.Width);
    }
    if (swapBytes_) {
      for (std::size_t i = 0; i + 3 < rowBuffer_.size(); i += 4) {
        std::swap(rowBuffer_[i], rowBuffer_[i + 3]);
        std::swap(rowBuffer_[i + 1], rowBuffer_[i + 2]);
      }
    }
    xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                  static_cast<std::uint16_t>(rect.Width), static_cast<std::uint16_t>(rows),
                  static_cast<std::int16_t>(rect.X), static_cast<std::int16_t>(top), 0, depth_,
                  static_cast<std::uint32_t>(rowBuffer_.size()), rowBuffer_.data());
  }
}

}  // namespace ui::x11
