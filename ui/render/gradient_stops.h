#pragma once
/// The stops of a gradient as the drawing reads them: ordered positions from
/// 0 to 1 with straight colours, and the colour at any position between.

#include <vector>

#include "ui/core/types.h"
#include "ui/model/controls.h"

namespace ui {

struct TGradientStop {
  float Position = 0;
  TAlphaColor Color = 0;
  bool operator==(const TGradientStop&) const = default;
};

/// A straight (not premultiplied) colour with channels from 0 to 255.
struct TColorF {
  float A = 0;
  float R = 0;
  float G = 0;
  float B = 0;
};

/// The points in offset order (ties keep their index order), offsets clamped
/// to [0, 1], with the first colour repeated at 0 and the last at 1 when the
/// points stop short of the ends. Empty when there are no points.
std::vector<TGradientStop> GradientStops(const std::vector<TGradientPoint>& points);

/// The colour at `position`, each channel interpolated linearly between the
/// two stops that enclose it. `stops` comes from GradientStops and is not empty.
TColorF ColorAt(const std::vector<TGradientStop>& stops, float position);

/// Where the trailing run of stops of one colour begins: from there to 1 the
/// gradient is flat.
float FlatFrom(const std::vector<TGradientStop>& stops);

}  // namespace ui
