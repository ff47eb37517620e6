#include "ui/forms/form_reach.h"

#include <algorithm>
#include <cmath>

#include "ui/animation/animation.h"
#include "ui/model/component.h"
#include "ui/model/form_base.h"

namespace ui {
namespace {

// One control's share of the reach.
struct TReachFigure {
  // The control's box at the largest size its size animations give it.
  TRectF Box;
  // An ellipse inscribed in the box rather than the box itself.
  bool Round = false;
  // Whether presses stop on it; decoration only shows.
  bool TakesPresses = false;
  // How far the figure of an in-between size can stand out of the largest
  // one: whole-pixel placement shifts its centre as the size moves.
  float Slack = 0;
};

// The sizes running animations of `name` move the control through, or the
// one it has when none runs. A size left over from before a new range (a
// tick that lowered the pulse's stop) is not counted: the next frame brings
// the control into the range, and counting it would change the reach twice.
TSizeRange SizeRange(const TControl& control, std::string_view name, float now) {
  TSizeRange range{now, now};
  bool animated = false;
  for (const auto& child : control.Children()) {
    const auto* animation = dynamic_cast<const TFloatAnimation*>(child.get());
    if (animation == nullptr || !animation->Running() || !SameText(animation->PropertyName, name)) {
      continue;
    }
    const float low = std::min(animation->StartValue, animation->StopValue);
    const float high = std::max(animation->StartValue, animation->StopValue);
    range = animated ? TSizeRange{std::min(range.Low, low), std::max(range.High, high)}
                     : TSizeRange{low, high};
    animated = true;
  }
  return range;
}

struct TEllipse {
  float CenterX;
  float CenterY;
  float RadiusX;
  float RadiusY;
};

TEllipse EllipseOf(const TRectF& box) {
  return {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2, box.Width() / 2,
          box.Height() / 2};
}

// Steps the in-between sizes are looked at in. Placement truncates to whole
// pixels, so the figure jumps between steps by at most about one step.
constexpr float kSampleStep = 1.0f / 64;

// How far the ellipses of in-between sizes stand out of the largest one;
// both sizes are taken to move together, as a pulse moves them.
float RoundSlack(const TControl& control, TSizeRange width, TSizeRange height, TEllipse largest) {
  const float span = std::max(width.High - width.Low, height.High - height.Low);
  const int steps = static_cast<int>(std::ceil(span / kSampleStep));
  float slack = 0;
  for (int i = 0; i <= steps; ++i) {
    const float t = steps == 0 ? 1 : static_cast<float>(i) / static_cast<float>(steps);
    const TEllipse e = EllipseOf(control.AbsoluteRectAt(
        width.Low + t * (width.High - width.Low), height.Low + t * (height.High - height.Low)));
    const float shift = std::hypot(e.CenterX - largest.CenterX, e.CenterY - largest.CenterY);
    const float grow = std::max(e.RadiusX - largest.RadiusX, e.RadiusY - largest.RadiusY);
    slack = std::max(slack, shift + grow);
  }
  return slack + kSampleStep;
}

// A box figure: the union of the boxes of every in-between size.
TRectF BoxReach(const TControl& control, TSizeRange width, TSizeRange height) {
  TRectF box = control.AbsoluteRectAt(width.High, height.High);
  for (float w : {width.Low, width.High}) {
    for (float h : {height.Low, height.High}) {
      const TRectF r = control.AbsoluteRectAt(w, h);
      box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
             std::max(box.Bottom, r.Bottom)};
    }
  }
  return box.Inflated(1);  // a truncated placement moves the box by up to a pixel between these
}

void Collect(const TFmxObject& object, std::vector<TReachSource>& out) {
  const TControl* control = const_cast<TFmxObject&>(object).AsControl();
  if (control != nullptr) {
    if (!control->Visible) return;
    const bool round = dynamic_cast<const TCircle*>(control) != nullptr;
    const bool text = dynamic_cast<const TLabel*>(control) != nullptr;
    if (round || text) {
      TReachSource source;
      source.Control = control;
      source.Width = SizeRange(*control, "Width", control->Width());
      source.Height = SizeRange(*control, "Height", control->Height());
      source.Largest = control->AbsoluteRectAt(source.Width.High, source.Height.High);
      source.Round = round;
      source.TakesPresses = control->HitTest && control->Enabled;
      out.push_back(source);
    }
  }
  for (const auto& child : object.Children()) Collect(*child, out);
}

TReachFigure FigureOf(const TReachSource& s) {
  TReachFigure figure;
  figure.Round = s.Round;
  figure.TakesPresses = s.TakesPresses;
  figure.Box = s.Largest;
  if (!s.Width.Moves() && !s.Height.Moves()) return figure;
  if (s.Round) {
    figure.Slack = RoundSlack(*s.Control, s.Width, s.Height, EllipseOf(s.Largest));
  } else {
    figure.Box = BoxReach(*s.Control, s.Width, s.Height);
  }
  return figure;
}

// A figure in the picture's pixels. A control placed at whole logical
// pixels lies between device pixels at other scales; the slack scales with
// it, and one more device pixel stands for the rounding of its place.
TReachFigure InDevicePixels(TReachFigure figure, double scale) {
  if (scale == 1) return figure;
  figure.Box = ScaledRect(figure.Box, scale);
  figure.Slack = figure.Slack * static_cast<float>(scale) + 1;
  if (!figure.Round) figure.Box = figure.Box.Inflated(1);
  return figure;
}

// Whether any of the pixel square at (x, y) lies strictly inside the ellipse.
bool TouchesEllipse(const TEllipse& e, int x, int y) {
  if (e.RadiusX <= 0 || e.RadiusY <= 0) return false;
  // The square's point nearest the centre, in the ellipse's unit-circle space.
  const float u =
      (std::clamp(e.CenterX, static_cast<float>(x), static_cast<float>(x + 1)) - e.CenterX) /
      e.RadiusX;
  const float v =
      (std::clamp(e.CenterY, static_cast<float>(y), static_cast<float>(y + 1)) - e.CenterY) /
      e.RadiusY;
  return u * u + v * v < 1;
}

void AddEllipseRows(TEllipse e, std::vector<TRunList>& rows, int width) {
  const int top = std::max(0, static_cast<int>(std::floor(e.CenterY - e.RadiusY)));
  const int bottom =
      std::min(static_cast<int>(rows.size()), static_cast<int>(std::ceil(e.CenterY + e.RadiusY)));
  const int boxLeft = std::max(0, static_cast<int>(std::floor(e.CenterX - e.RadiusX)));
  const int boxRight = std::min(width, static_cast<int>(std::ceil(e.CenterX + e.RadiusX)));
  for (int y = top; y < bottom; ++y) {
    // An ellipse row is one run. Its ends are worked out, then nudged a
    // pixel at a time until the exact test agrees.
    const float v =
        (std::clamp(e.CenterY, static_cast<float>(y), static_cast<float>(y + 1)) - e.CenterY) /
        e.RadiusY;
    if (v * v >= 1) continue;
    const float half = e.RadiusX * std::sqrt(1 - v * v);
    int left = std::clamp(static_cast<int>(std::floor(e.CenterX - half)), boxLeft, boxRight);
    while (left > boxLeft && TouchesEllipse(e, left - 1, y)) --left;
    while (left < boxRight && !TouchesEllipse(e, left, y)) ++left;
    int right = std::clamp(static_cast<int>(std::ceil(e.CenterX + half)), left, boxRight);
    while (right < boxRight && TouchesEllipse(e, right, y)) ++right;
    while (right > left && !TouchesEllipse(e, right - 1, y)) --right;
    if (left < right) AddRun(rows[static_cast<std::size_t>(y)], {left, right});
  }
}

void AddBoxRows(const TRectF& box, std::vector<TRunList>& rows, int width) {
  const TRect r = EnclosingRect(box);
  const int left = std::max(0, r.X);
  const int right = std::min(width, r.X + r.Width);
  if (left >= right) return;
  const int top = std::max(0, r.Y);
  const int bottom = std::min(static_cast<int>(rows.size()), r.Y + r.Height);
  for (int y = top; y < bottom; ++y) AddRun(rows[static_cast<std::size_t>(y)], {left, right});
}

// Every pixel of a width x height client that one of `figures` touches,
// however little, as runs per row; only the ones that take presses when
// `pressesOnly`.
std::vector<TRunList> ReachRows(const std::vector<TReachFigure>& figures, bool pressesOnly,
                                int width, int height) {
  std::vector<TRunList> rows(static_cast<std::size_t>(std::max(0, height)));
  for (const TReachFigure& f : figures) {
    if (pressesOnly && !f.TakesPresses) continue;
    if (f.Round) {
      TEllipse e = EllipseOf(f.Box);
      e.RadiusX += f.Slack;
      e.RadiusY += f.Slack;
      AddEllipseRows(e, rows, width);
    } else {
      AddBoxRows(f.Box, rows, width);
    }
  }
  return rows;
}

}  // namespace

bool FormReach::Refresh(const TCustomForm& form) {
  Collect(form, scratch_);
  const bool same = known_ && scratch_ == sources_ && form.Scale() == scale_;
  sources_.swap(scratch_);
  scratch_.clear();
  if (same) return false;
  known_ = true;
  scale_ = form.Scale();
  std::vector<TReachFigure> figures;
  figures.reserve(sources_.size());
  for (const TReachSource& source : sources_)
    figures.push_back(InDevicePixels(FigureOf(source), scale_));
  pressable_ = ReachRows(figures, true, form.DeviceWidth(), form.DeviceHeight());
  shown_ = ReachRows(figures, false, form.DeviceWidth(), form.DeviceHeight());
  return true;
}

}  // namespace ui
