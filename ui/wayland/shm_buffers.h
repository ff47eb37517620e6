#pragma once
/// Two pictures in shared memory that the compositor shows from. It keeps
/// the one it shows until it releases it, so each frame goes into the
/// other, which first takes up what changed since it was last shown.

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ui/core/types.h"
#include "ui/wayland/missed_areas.h"

namespace ui::wayland {

class ShmBuffers {
 public:
  /// Throws std::runtime_error when the memory cannot be had.
  ShmBuffers(wl_shm* shm, int width, int height);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  /// Whether a buffer is free to take a frame.
  bool HasFree() const;
  /// Copies `changed` of `pixels` (`stride` bytes a row, the buffers' size)
  /// into a free buffer, with what it missed while the other was shown, and
  /// returns it, now owned by the compositor until it releases it. Null
  /// when none is free.
  wl_buffer* Fill(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed);

  void Released(wl_buffer* buffer);

 private:
  struct Buffer {
    wl_buffer* Handle = nullptr;
    std::uint8_t* Memory = nullptr;
    bool Busy = false;
  };

  void Copy(Buffer& buffer, const std::uint8_t* pixels, int stride, const TRect& area) const;

  int width_;
  int height_;
  std::size_t size_ = 0;
  void* memory_ = nullptr;
  // The compositor keeps the one it shows: a frame goes into the other.
  static constexpr int kBuffers = 2;
  std::array<Buffer, kBuffers> buffers_;
  MissedAreas missed_;
};

}  // namespace ui::wayland
