#pragma once
/// What each of a window's buffers has missed of the picture: the areas
/// that changed while the compositor showed another buffer. A buffer takes
/// up those, with the frame's own changes, before it is shown again, so it
/// holds the whole present picture without a full copy every frame.

#include <vector>

#include "ui/core/types.h"

namespace ui::wayland {

class MissedAreas {
 public:
  /// `buffers` buffers of a picture `whole`, none of which holds anything yet.
  MissedAreas(int buffers, const TRect& whole);

  /// The areas that `buffer` must copy from the picture to show the frame
  /// that changed `changed`; the other buffers have missed those from now.
  std::vector<TRect> Take(int buffer, const std::vector<TRect>& changed);

 private:
  std::vector<std::vector<TRect>> missed_;
};

}  // namespace ui::wayland
