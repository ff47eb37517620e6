#pragma once
/// The root of a window's control tree: client size, the areas waiting to be
/// redrawn, and the close sequence. The window system part lives in TForm.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/core/types.h"
#include "ui/model/component.h"
#include "ui/model/controls.h"
#include "ui/model/form_host.h"
#include "ui/model/frame_changes.h"

namespace ui {

enum class TFormPosition { Designed, ScreenCenter };
enum class TFormStyle { Normal, StayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TCustomForm : public TFmxObject {
 public:
  explicit TCustomForm(IFormHost& host) : host_(host) {}

  /// What the form's timers and animations run on.
  IFormHost& Host() const { return host_; }

  std::string Caption;
  int Left = 0;
  int Top = 0;
  TFormPosition Position = TFormPosition::Designed;
  TFormStyle FormStyle = TFormStyle::Normal;
  bool Transparency = false;
  TBrushKind FillKind = TBrushKind::Solid;
  TAlphaColor FillColor = 0xFFFFFFFF;

  TNotifyEvent OnCreate;
  std::function<void(TFmxObject* sender, bool& canClose)> OnCloseQuery;
  std::function<void(TFmxObject* sender, TCloseAction& action)> OnClose;

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);
  /// Device pixels per logical pixel. The controls, the client and every
  /// animated value stay in logical pixels; only the picture is drawn at
  /// this density, so that it is sharp on a scaled display.
  double Scale() const { return scale_; }
  /// A new density redraws the whole client. Held between kMinScale and kMaxScale.
  void SetScale(double scale);
  static constexpr double kMinScale = 0.25;
  static constexpr double kMaxScale = 16;
  /// The picture's size in device pixels: the client's, scaled and rounded.
  int DeviceWidth() const { return DeviceLength(clientWidth_); }
  int DeviceHeight() const { return DeviceLength(clientHeight_); }
  int DeviceLength(int logical) const { return DeviceLength(logical, scale_); }
  /// A density as SetScale holds it, and a length drawn at it.
  static double UsableScale(double scale);
  static int DeviceLength(int logical, double scale);

  /// Marks an area of the client for the next redraw; clipped to the client.
  /// Makes this the form whose closing ends the program, by `end`.
  void EndProgramOnClose(std::function<void()> end) { endProgram_ = std::move(end); }

  void InvalidateRect(const TRectF& area) override;
  TRectF ChildArea() const override {
    return {0, 0, static_cast<float>(clientWidth_), static_cast<float>(clientHeight_)};
  }
  const std::vector<TRect>& DirtyAreas() const { return dirty_; }
  /// Redraws and presents whatever was marked since the last turn, once;
  /// while the window cannot take a frame, or the frame would show nothing a
  /// person could tell from the last (see FrameWorthShowing), the marks wait
  /// for a later turn.
  void PaintIfNeeded();
  /// What changed since the frame last shown.
  const TFrameChanges& FrameChanges() const { return changes_; }

  /// Marks what changes while it lives as an animation's step of
  /// `control`'s box: where the box only moved, the frame may wait until it
  /// has moved far enough to be seen; any other change shows at once. Does
  /// nothing without a form or a control.
  class TMotionStep {
   public:
    TMotionStep(TCustomForm* form, const TControl* control);
    ~TMotionStep();
    TMotionStep(const TMotionStep&) = delete;
    TMotionStep& operator=(const TMotionStep&) = delete;

   private:
    TCustomForm* form_;
    const TControl* control_;
    TRectF before_;
    bool outerStep_ = false;
    bool outerMarked_ = false;
  };
  /// Whether anybody can see the form's window. While nobody can, nothing
  /// is drawn and no marks are kept; when it can be seen again, the whole
  /// client is drawn once.
  void SetSeen(bool seen);
  bool Seen() const { return seen_; }

  /// Makes the form visible; the first show creates its window.
  virtual void Show();
  bool Visible() const { return visible_; }
  /// Runs the close sequence; closing the main form ends the application.
  void Close();

  /// The topmost control under a client point that takes presses.
  TControl* ObjectAtPoint(TPointF point);

  // Input from the window system, in client coordinates.
  virtual void MouseDown(TMouseButton button, TShiftState shift, TPointF point);
  virtual void MouseMove(TShiftState shift, TPointF point);
  virtual void MouseUp(TMouseButton button, TShiftState shift, TPointF point);
  /// The window system asks the window to close (its close button, the taskbar).
  virtual void CloseRequest() { Close(); }

  /// Where a client point lies on the screen.
  virtual TPointF ClientToScreen(TPointF point) const { return point; }
  /// The pointer's present position in client coordinates, when the window
  /// system can tell; presses are handled where the pointer is now, not where
  /// it was pressed, since a long tick may lie between the two.
  virtual std::optional<TPointF> PointerPosition() const { return std::nullopt; }

 protected:
  /// Runs OnCreate; a subclass calls it once its tree is built.
  void DoCreate();
  /// Draws `areas` and hands the result to the window system.
  virtual void PaintAreas(const std::vector<TRect>& areas) { (void)areas; }
  /// False while the window system still reads the last frame from memory
  /// the next one would be drawn in.
  virtual bool ReadyToPaint() const { return true; }
  /// Whether the changes waiting show something a person could tell from
  /// the frame last shown, at the form's density; while they do not, the
  /// frame is neither drawn nor presented, and the animations go on.
  virtual bool FrameWorthShowing() const { return changes_.WorthAFrame(scale_); }
  /// Hides a form that is not the main one.
  virtual void Hide();

 private:
  IFormHost& host_;
  std::function<void()> endProgram_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  double scale_ = 1;
  bool visible_ = false;
  bool seen_ = true;
  std::vector<TRect> dirty_;
  TFrameChanges changes_;
  // Inside a motion step: what it marks counts as a move, not as a change.
  bool inMotionStep_ = false;
  bool markedInStep_ = false;
};

}  // namespace ui
