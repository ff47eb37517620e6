#pragma once
/// How an animation's progress maps onto its value: the easing curves.

namespace ui {

/// The shape of the curve. Every one runs from 0 at the start to 1 at the end
/// without leaving that range, so colour channels never overflow.
enum class TInterpolationType {
  Linear,
  Quadratic,
  Cubic,
  Quartic,
  Quintic,
  Sinusoidal,
  Exponential,
  Circular,
};

/// Which end of the curve eases: the start (In), the end (Out) or both.
enum class TAnimationType { In, Out, InOut };

/// The eased progress for `t` in [0, 1]; `t` outside that range is held to it.
double InterpolateValue(double t, TInterpolationType interpolation, TAnimationType type);

}  // namespace ui
