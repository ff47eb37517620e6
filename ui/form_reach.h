#pragma once
/// Where a form's controls can show pixels and take presses for as long as
/// their running size animations go on as they are. A window system whose
/// input and visible regions cost every listener a refetch on each change
/// can keep them at this reach, which changes when an animation's range
/// does, not with each frame.

#include <vector>

#include "ui/render/pixel_runs.h"
#include "ui/types.h"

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

/// One control's share of the reach.
struct TReachFigure {
  /// The control's box at the largest size its size animations give it.
  TRectF Box;
  /// An ellipse inscribed in the box rather than the box itself.
  bool Round = false;
  /// Whether presses stop on it; decoration only shows.
  bool TakesPresses = false;
  /// How far the figure of an in-between size can stand out of the largest
  /// one: whole-pixel placement shifts its centre as the size moves.
  float Slack = 0;
  bool operator==(const TReachFigure&) const = default;
};

/// Every visible control that draws, in painting order.
std::vector<TReachSource> ReachSources(const TCustomForm& form);
std::vector<TReachFigure> ReachFigures(const std::vector<TReachSource>& sources);

/// Every pixel of a width x height client that one of `figures` touches,
/// however little, as runs per row; only the ones that take presses when
/// `pressesOnly`.
std::vector<TRunList> ReachRows(const std::vector<TReachFigure>& figures, bool pressesOnly,
                                int width, int height);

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
  std::vector<TReachSource> sources_;
  std::vector<TReachSource> scratch_;
  std::vector<TRunList> pressable_;
  std::vector<TRunList> shown_;
};

}  // namespace ui
