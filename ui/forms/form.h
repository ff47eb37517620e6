#pragma once
/// A form shown in its own top-level window of the window system's back end:
/// placed once when first shown, repainted from its renderer's image, dragged
/// by the pointer on request.

#include <memory>
#include <vector>

#include "ui/backend/window_icon.h"
#include "ui/backend/window_system.h"
#include "ui/forms/form_reach.h"
#include "ui/forms/remembered_place.h"
#include "ui/model/form_base.h"
#include "ui/render/form_renderer.h"

namespace ui {

class TApplication;
class TPopupMenu;

class TForm : public TCustomForm {
 public:
  explicit TForm(TApplication& application);
  ~TForm() override;

  TApplication& Application() const { return application_; }

  /// The first show creates the window (std::runtime_error when the display
  /// or the server refuses), places it, draws it whole, maps and activates it.
  void Show() override;
  /// Lets the user move the window with the pointer until a button is released.
  void StartWindowDrag();
  bool Dragging() const { return dragging_; }

  /// The part of the form the user holds it by: while it is wholly on a
  /// monitor the window stays where it is through every change of the
  /// displays. The whole client area when null.
  const TControl* Grip = nullptr;
  /// What the taskbar shows for the window, handed to the window when the
  /// first show creates it. None when empty.
  TWindowIcon Icon;

  /// The window on screen once shown, else nullptr.
  IBackendWindow* Window() const { return window_.get(); }

  /// The window system says whether anybody can see the window: while
  /// nobody can, no frame is made and nothing is drawn.
  void SeenChanged(bool seen);
  /// The window lost the pointer's capture or the program the focus: a drag ends.
  void CaptureLost();

  TPointF ClientToScreen(TPointF point) const override;
  std::optional<TPointF> PointerPosition() const override;

 protected:
  void PaintAreas(const std::vector<TRect>& areas) override;
  bool ReadyToPaint() const override { return !window_ || window_->ReadyToDraw(); }

 private:
  TApplication& application_;
  class WindowEvents;
  friend class WindowEvents;

  void CreateWindow();
  void AttachPopupMenus(TFmxObject& object);
  void RunPopupMenu(TPopupMenu& menu, int screenX, int screenY);
  void Pressed(TMouseButton button, TShiftState shift, TPointF client);
  void Moved(TShiftState shift, TPointF client, int screenX, int screenY);
  void Released(TMouseButton button, TShiftState shift, TPointF client);
  void ConnectionLost();
  /// Where the window starts: the remembered place when asked for and its
  /// monitor is there, else as Position says.
  TRect StartBounds();
  /// The grip's rectangle on the screen, were the window at `window`.
  TRect GripOnScreen(const TRect& window) const;
  void DisplaysChanged();
  /// Device pixels per logical one that the desktop and the user ask for together.
  double WantedScale() const;
  /// Redraws the window at the desktop's new scale, grown or shrunk about its grip.
  void DesktopScaleChanged(double desktopScale);
  /// The window's size at a desktop scale.
  TRect SizeAt(double desktopScale) const;
  /// A point of the window's picture in the controls' logical pixels.
  TPointF Logical(TPointF device) const;
  void RememberPlace();
  // Ends a drag by release or by a lost capture.
  void EndDrag();
  void MoveWindowTo(const TRect& bounds);

  std::unique_ptr<WindowEvents> events_;
  std::unique_ptr<IBackendWindow> window_;
  // After the window: the renderer may draw into memory the window owns.
  std::unique_ptr<FormRenderer> renderer_;
  FormReach reach_;
  TPointF pressPoint_;
  TPointF dragOrigin_;
  bool dragging_ = false;
  double desktopScale_ = 1;
  // The remembered places, the latest first, when the user asked for them.
  std::optional<std::string> placesFile_;
  std::vector<TRememberedPlace> places_;
  // Whether the latest place's monitor was there at the last look: when it
  // comes back, so does the window.
  bool latestPlaceShown_ = false;
};

}  // namespace ui
