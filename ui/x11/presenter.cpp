#include "ui/x11/presenter.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "ui/rect_ops.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

namespace {

constexpr std::size_t kPutImageHeaderBytes = 24;

bool ServerOrderIsNative(xcb_connection_t* connection) {
  const bool serverLittle =
      xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  return serverLittle == (std::endian::native == std::endian::little);
}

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
  // Shared pixels are read by the server as they are, so it must agree on byte order.
  if (allowSharedMemory && connection_.HasShm() && !swapBytes_) AttachSharedMemory();
}

Presenter::~Presenter() {
  if (segment_ != 0) xcb_shm_detach(c_, segment_);
  if (shared_ != nullptr) munmap(shared_, sharedSize_);
  if (gc_ != 0) xcb_free_gc(c_, gc_);
}

bool Presenter::AttachSharedMemory() {
  // A segment the server makes and passes as a file needs no System V id,
  // so nothing is left behind if we die, and no other IPC namespace can mix
  // it up with its own.
  const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
  const std::uint32_t segment = xcb_generate_id(c_);
  auto reply = GetReply<xcb_shm_create_segment_reply_t>(
      c_, xcb_shm_create_segment_reply,
      xcb_shm_create_segment(c_, segment, static_cast<std::uint32_t>(size), 0));
  if (!reply || reply->nfd != 1) return false;
  const int fd = xcb_shm_create_segment_reply_fds(c_, reply.get())[0];
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (memory == MAP_FAILED) {
    xcb_shm_detach(c_, segment);
    return false;
  }
  segment_ = segment;
  shared_ = static_cast<std::uint8_t*>(memory);
  sharedSize_ = size;
  return true;
}

TRect Presenter::Clipped(const TRect& rect) const {
  return Intersection(rect, {0, 0, width_, height_});
}

void Presenter::Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& rects) {
  for (const TRect& r : rects) {
    const TRect rect = Clipped(r);
    if (rect.IsEmpty()) continue;
    if (segment_ != 0) {
      PresentShared(pixels, stride, rect);
    } else {
      PresentByRequests(pixels, stride, rect);
    }
  }
}

void Presenter::PresentShared(const std::uint8_t* pixels, int stride, const TRect& rect) {
  // The segment mirrors the whole image; only the rectangle is brought up to
  // date, unless the image is the segment itself.
  const std::size_t sharedStride = static_cast<std::size_t>(width_) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(rect.Width) * 4;
  for (int y = rect.Y; pixels != shared_ && y < rect.Y + rect.Height; ++y) {
    std::memcpy(
        shared_ + y * sharedStride + static_cast<std::size_t>(rect.X) * 4,
        pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(rect.X) * 4,
        rowBytes);
  }
  xcb_shm_put_image(c_, window_, gc_, static_cast<std::uint16_t>(width_),
                    static_cast<std::uint16_t>(height_), static_cast<std::uint16_t>(rect.X),
                    static_cast<std::uint16_t>(rect.Y), static_cast<std::uint16_t>(rect.Width),
                    static_cast<std::uint16_t>(rect.Height), static_cast<std::int16_t>(rect.X),
                    static_cast<std::int16_t>(rect.Y), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                    segment_, 0);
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
      std::memcpy(rowBuffer_.data() + i * rowBytes,
                  pixels + static_cast<std::ptrdiff_t>(top + i) * stride +
                      static_cast<std::ptrdiff_t>(rect.X) * 4,
                  rowBytes);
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
