/*
 * Keeps two ARGB pixel buffers for a Wayland surface, each a width×height×4-byte slice of one
 * shared memfd mapping. Fill picks a buffer not marked busy, copies into it the areas that
 * MissedAreas::Take returns for that buffer's index, marks it busy and returns its wl_buffer. The
 * compositor's release event clears the flag through the listener. The pool and fd are closed once
 * the buffers exist, while the mapping stays until destruction.
 */
#include "ui/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "ui/core/rect_ops.h"

namespace ui::wayland {
namespace {

const wl_buffer_listener kBufferListener{
    [](void* data, wl_buffer* buffer) { static_cast<ShmBuffers*>(data)->Released(buffer); },
};

}  // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height)
    : width_(width), height_(height), missed_(kBuffers, TRect{0, 0, width, height}) {
  // Size of one buffer: 100×50 gives 20000 bytes, so buffer 1 starts at offset 20000 and size_ is
  // 40000.
  const std::size_t one = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  size_ = one * buffers_.size();
  const int fd = ::memfd_create("cpu-gauge-picture", MFD_CLOEXEC);
  // A file that was made but could not be sized is closed before throwing.
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no shared memory for the window's picture");
  }
  memory_ = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    ::close(fd);
    throw std::runtime_error("cannot map the window's picture");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    Buffer& buffer = buffers_[i];
    // Premultiplied ARGB, one 32-bit word a pixel: the renderer's own layout.
    buffer.Handle = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), width,
                                              height, width * 4, WL_SHM_FORMAT_ARGB8888);
    buffer.Memory = static_cast<std::uint8_t*>(memory_) + i * one;
    // The listener holds this raw pointer, so the object must stay at one address; copying is
    // deleted.
    wl_buffer_add_listener(buffer.Handle, &kBufferListener, this);
  }
  wl_shm_pool_destroy(pool);
  ::close(fd);
}

ShmBuffers::~ShmBuffers() {
  for (Buffer& buffer : buffers_) wl_buffer_destroy(buffer.Handle);
  ::munmap(memory_, size_);
}

bool ShmBuffers::HasFree() const {
  return std::any_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.Busy; });
}

void ShmBuffers::Copy(Buffer& buffer, const std::uint8_t* pixels, int stride,
                      const TRect& area) const {
  // Clipping to the buffer keeps every row copy inside both memories; an empty result copies
  // nothing.
  const TRect r = Intersection(area, TRect{0, 0, width_, height_});
  if (r.Width <= 0 || r.Height <= 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  for (int y = r.Y; y < r.Y + r.Height; ++y) {
    // The destination row is width×4 bytes, while the source uses the caller's stride, both offset
    // by the same x and y.
    std::memcpy(
        buffer.Memory + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(r.X) * 4,
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
            static_cast<std::size_t>(r.X) * 4,
        static_cast<std::size_t>(r.Width) * 4);
  }
}

wl_buffer* ShmBuffers::Fill(const std::uint8_t* pixels, int stride,
                            const std::vector<TRect>& changed) {
  const auto free =
      std::find_if(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.Busy; });
  if (free == buffers_.end()) return nullptr;
  const int index = static_cast<int>(free - buffers_.begin());
  for (const TRect& area : missed_.Take(index, changed)) Copy(*free, pixels, stride, area);
  // Busy until the compositor releases it, so the next Fill takes the other buffer.
  free->Busy = true;
  return free->Handle;
}

void ShmBuffers::Released(wl_buffer* handle) {
  for (Buffer& buffer : buffers_) {
    // A handle that matches no buffer changes nothing.
    if (buffer.Handle == handle) buffer.Busy = false;
  }
}

}  // namespace ui::wayland
