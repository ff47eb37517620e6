#pragma once
/// Where a form's controls can show pixels and take presses for as long as
/// their running size animations go on as they are. A window system whose
/// input and visible regions cost every listener a refetch on each change
/// can keep them at this reach, which changes when an animation's range
/// does, not with each frame.

#include <vector>

#include "ui/core/types.h"
#include "ui/render/pixel_runs.h"

namespace ui {

class TCustomForm;
class TControl;

/// The sizes a control can take while its size animations run as they are.
struct TSizeRange {
  float Low = 0;
  float High = 0;
  bool Moves() const { return High > Low; }
  bool operator==(const TSizeRange&) const = default;
};

/// What a drawing control's reach depends on; cheap to gather every frame.
struct TReachSource {
  const TControl* Control = nullptr;
  TSizeRange Width;
  TSizeRange Height;
  /// The box at the largest sizes.
  TRectF Largest;
  bool Round = false;
  bool TakesPresses = false;
  bool operator==(const TReachSource&) const = default;
};

/// A form's reach, worked out again only when what it depends on changed.
class FormReach {
 public:
  /// Looks at the form's controls; true when the reach is new or changed.
  bool Refresh(const TCustomForm& form);
  /// Where presses land on a control, as runs per row of the client.
  const std::vector<TRunList>& Pressable() const { return pressable_; }
  /// Where anything can show.
  const std::vector<TRunList>& Shown() const { return shown_; }

 private:
  bool known_ = false;
  double scale_ = 1;
  std::vector<TReachSource> sources_;
  std::vector<TReachSource> scratch_;
  std::vector<TRunList> pressable_;
  std::vector<TRunList> shown_;
};

}  // namespace ui
