/*
 * Keeps a form's client size, drawing density and list of dirty client rectangles, and turns
 * presses and close requests into calls on its controls and handlers. InvalidateRect collects
 * marks and reports each one to the frame-change record, either at once or, inside a TMotionStep,
 * as a flag that the step's end turns into a change or a move. PaintIfNeeded hands the collected
 * areas to PaintAreas once the window is ready and the changes are worth a frame. Hiding or
 * becoming unseen drops every mark, and showing or becoming seen marks the whole client again.
 */
#include "ui/model/form_base.h"

#include <algorithm>
#include <cmath>

#include "ui/core/rect_ops.h"
#include "ui/model/menus.h"

namespace ui {

void TCustomForm::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  // Only direct children are visited; setting each one's current alignment again places it against
  // the new client size.
  for (const auto& child : Children()) {
    if (TControl* control = child->AsControl()) {
      control->SetAlign(control->Align());
    }
  }
  InvalidateRect({0, 0, static_cast<float>(width), static_cast<float>(height)});
}

void TCustomForm::SetScale(double scale) {
  scale = UsableScale(scale);
  // A value that clamps to the current density causes no redraw. A NaN or infinite value counts as
  // 1, 0.1 becomes 0.25, and 20 becomes 16.
  if (scale == scale_) return;
  scale_ = scale;
  InvalidateRect({0, 0, static_cast<float>(clientWidth_), static_cast<float>(clientHeight_)});
}

double TCustomForm::UsableScale(double scale) {
  return std::clamp(std::isfinite(scale) ? scale : 1.0, kMinScale, kMaxScale);
}

int TCustomForm::DeviceLength(int logical, double scale) {
  // Rounds to nearest: 101 logical pixels at 1.5 gives 151.5, which becomes 152.
  return static_cast<int>(std::lround(logical * scale));
}

TCustomForm* TFmxObject::Root() { return dynamic_cast<TCustomForm*>(&Topmost()); }

void TCustomForm::InvalidateRect(const TRectF& area) {
  // A hidden or unseen form keeps nothing: showing it redraws the whole client anyway.
  if (!visible_ || !seen_) return;
  // The float area becomes an integer rectangle and is cut to the client; an area wholly outside
  // the client leaves no mark.
  const TRect r = Intersection(EnclosingRect(area), {0, 0, clientWidth_, clientHeight_});
  if (r.IsEmpty()) return;
  dirty_.push_back(r);
  // Inside a motion step the mark is only flagged, so that the step's end can decide whether it
  // was a move.
  if (inMotionStep_) {
    markedInStep_ = true;
  } else {
    changes_.Changed();
  }
}

TCustomForm::TMotionStep::TMotionStep(TCustomForm* form, const TControl* control)
    : form_(control != nullptr ? form : nullptr), control_(control) {
  if (form_ == nullptr) return;
  before_ = control_->AbsoluteRect();
  // The enclosing step's state is saved so that nested steps restore it on exit.
  outerStep_ = form_->inMotionStep_;
  outerMarked_ = form_->markedInStep_;
  form_->inMotionStep_ = true;
  form_->markedInStep_ = false;
}

TCustomForm::TMotionStep::~TMotionStep() {
  if (form_ == nullptr) return;
  const bool marked = form_->markedInStep_;
  form_->inMotionStep_ = outerStep_;
  // A mark made in an inner step also counts as marked for any outer step.
  form_->markedInStep_ = outerMarked_ || marked;
  if (!marked) return;
  const TRectF after = control_->AbsoluteRect();
  // A change that left the box where it was (an opacity), or one that also
  // moved children by amounts of their own, is no mere move.
  const bool hasChildControls =
      std::any_of(control_->Children().begin(), control_->Children().end(),
                  [](const auto& child) { return child->AsControl() != nullptr; });
  // Child controls can move relative to this control, so only a lone control whose box actually
  // changed is reported as a move.
  if (after == before_ || hasChildControls) {
    form_->changes_.Changed();
  } else {
    form_->changes_.Moved(*control_, before_, after);
  }
}

void TCustomForm::Show() {
  if (visible_) return;
  visible_ = true;
  InvalidateRect({0, 0, static_cast<float>(clientWidth_), static_cast<float>(clientHeight_)});
}

void TCustomForm::SetSeen(bool seen) {
  if (seen == seen_) return;
  seen_ = seen;
  // Going unseen clears the marks and resets the change record. Becoming seen marks the whole
  // client, which has an effect only while the form is visible.
  if (!seen_) {
    dirty_.clear();
    changes_.Shown();
    return;
  }
  InvalidateRect({0, 0, static_cast<float>(clientWidth_), static_cast<float>(clientHeight_)});
}

void TCustomForm::Hide() {
  visible_ = false;
  dirty_.clear();
  changes_.Shown();
}

void TCustomForm::PaintIfNeeded() {
  if (dirty_.empty() || !ReadyToPaint()) return;
  if (!FrameWorthShowing()) {
    // The animations go on, and the marks add up until a frame shows them.
    Host().Animations().FrameHeldBack();
    return;
  }
  std::vector<TRect> areas;
  // The list is taken before painting, so marks made during PaintAreas wait for the next turn.
  areas.swap(dirty_);
  changes_.Shown();
  PaintAreas(areas);
}

void TCustomForm::Close() {
  bool canClose = true;
  // OnCloseQuery may veto by clearing canClose. OnClose may set caNone to cancel, and any other
  // action ends the program or hides the form.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (endProgram_) {
    // The main form stays on screen until the final clean-up destroys it.
    endProgram_();
  } else {
    Hide();
  }
}

TControl* TCustomForm::ObjectAtPoint(TPointF point) {
  const auto& children = Children();
  // Walks children last to first, so a later child, drawn on top, wins the hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (TControl* control = (*it)->AsControl()) {
      if (TControl* hit = control->ObjectAtPoint(point)) return hit;
    }
  }
  return nullptr;
}

void TCustomForm::MouseDown(TMouseButton button, TShiftState shift, TPointF point) {
  point = PointerPosition().value_or(point);
  TControl* target = ObjectAtPoint(point);
  if (target == nullptr) return;
  if (button == TMouseButton::mbRight && target->PopupMenu != nullptr) {
    // The menu takes the press; the control's own handler never sees it.
    const TPointF screen = ClientToScreen(point);
    // Screen coordinates are floored: -0.5 becomes -1, not 0.
    target->PopupMenu->Popup(static_cast<int>(std::floor(screen.X)),
                             static_cast<int>(std::floor(screen.Y)));
    return;
  }
  if (target->OnMouseDown) {
    const TRectF box = target->AbsoluteRect();
    // Handlers get coordinates relative to the target's box. A box at (10, 20) pressed at (15, 25)
    // gives (5, 5).
    target->OnMouseDown(target, button, shift, point.X - box.Left, point.Y - box.Top);
  }
}

void TCustomForm::MouseMove(TShiftState shift, TPointF point) { (void)shift, (void)point; }

void TCustomForm::MouseUp(TMouseButton button, TShiftState shift, TPointF point) {
  (void)button, (void)shift, (void)point;
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

}  // namespace ui
