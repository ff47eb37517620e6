#include "ui/forms/form.h"

#include <algorithm>
#include <cmath>

#include "ui/backend/placement.h"
#include "ui/forms/application.h"
#include "ui/forms/form_reach.h"
#include "ui/forms/menu_session.h"
#include "ui/forms/popup_menu.h"
#include "ui/model/menus.h"

namespace ui {

/// Passes what the window reports on to the form.
class TForm::WindowEvents final : public IWindowEvents {
 public:
  explicit WindowEvents(TForm& form) : form_(form) {}

  // The window speaks in device pixels, the controls in logical ones.
  void WindowPress(TMouseButton button, TShiftState shift, TPointF client) override {
    form_.Pressed(button, shift, form_.Logical(client));
  }
  void WindowRelease(TMouseButton button, TShiftState shift, TPointF client) override {
    form_.Released(button, shift, form_.Logical(client));
  }
  void WindowMotion(TShiftState shift, TPointF client, int screenX, int screenY) override {
    form_.Moved(shift, form_.Logical(client), screenX, screenY);
  }
  void WindowCloseRequest() override { form_.CloseRequest(); }
  void WindowSystemLost() override { form_.ConnectionLost(); }
  void WindowSeenChanged(bool seen) override { form_.SeenChanged(seen); }
  void WindowCaptureLost() override { form_.CaptureLost(); }
  void WindowDisplaysChanged() override { form_.DisplaysChanged(); }
  void WindowScaleChanged(double desktopScale) override { form_.DesktopScaleChanged(desktopScale); }
  std::optional<TRect> WindowSizeAt(double desktopScale) override {
    return form_.SizeAt(desktopScale);
  }
  // The form's animations run on the loop's clock, so the window paces it.
  IFramePacing* FramePacing() override { return &form_.Application().Animations(); }

 private:
  TForm& form_;
};

TForm::TForm(TApplication& application) : TCustomForm(application), application_(application) {}

TForm::~TForm() = default;

TPointF TForm::Logical(TPointF device) const {
  const auto scale = static_cast<float>(Scale());
  return {device.X / scale, device.Y / scale};
}

TRect TForm::GripOnScreen(const TRect& window) const {
  if (Grip == nullptr) return window;
  const TRect grip = EnclosingRect(ScaledRect(Grip->AbsoluteRect(), Scale()));
  return {window.X + grip.X, window.Y + grip.Y, grip.Width, grip.Height};
}

TRect TForm::StartBounds() {
  IWindowBackend& windowSystem = Application().WindowSystem();
  if (Application().Choices.RememberPosition) {
    placesFile_ = RememberedPlacesFile();
    if (!placesFile_) Application().Report("no home to remember the position in");
  }
  if (placesFile_) {
    TRememberedPlaces read = LoadRememberedPlaces(*placesFile_);
    if (!read.Error.empty()) {
      Application().Report(*placesFile_ + " " + read.Error + "; the gauge starts centred");
    }
    places_ = std::move(read.Places);
    const std::vector<TMonitorArea> monitors = windowSystem.Monitors();
    for (const TRememberedPlace& place : places_) {
      const TMonitorArea* monitor = MonitorOf(place, monitors);
      if (monitor == nullptr) continue;
      latestPlaceShown_ = &place == &places_.front();
      const TRect placed = PlacedAt(place, *monitor, DeviceWidth(), DeviceHeight());
      return KeptOnMonitors(placed, GripOnScreen(placed), monitors).value_or(placed);
    }
  }
  if (Position == TFormPosition::ScreenCenter) {
    return CentredIn(windowSystem.PrimaryWorkArea(), DeviceWidth(), DeviceHeight());
  }
  return {Left, Top, DeviceWidth(), DeviceHeight()};
}

void TForm::CreateWindow() {
  IWindowBackend& windowSystem = Application().WindowSystem();
  desktopScale_ = windowSystem.DesktopScale();
  SetScale(WantedScale());
  const TRect bounds = StartBounds();
  TWindowOptions options;
  options.Bounds = bounds;
  options.Title = Caption;
  options.StayOnTop = FormStyle == TFormStyle::StayOnTop;
  options.Icon = Icon;
  events_ = std::make_unique<WindowEvents>(*this);
  window_ = windowSystem.MakeWindow(options, *events_);
  // Drawn where the window system reads it, each frame is shown without a copy.
  renderer_ =
      std::make_unique<FormRenderer>(DeviceWidth(), DeviceHeight(), window_->PictureMemory());
  Left = bounds.X;
  Top = bounds.Y;
  AttachPopupMenus(*this);
}

void TForm::AttachPopupMenus(TFmxObject& object) {
  if (auto* menu = dynamic_cast<TPopupMenu*>(&object)) {
    menu->Presenter = [this](TPopupMenu& m, int x, int y) { RunPopupMenu(m, x, y); };
  }
  for (const auto& child : object.Children()) AttachPopupMenus(*child);
}

void TForm::RunPopupMenu(TPopupMenu& menu, int screenX, int screenY) {
  if (!window_) return;
  const TMenuOutcome outcome = RunContextMenu(Application(), menu, screenX, screenY, Scale());
  if (outcome.Chosen != nullptr) DeliverMenuClick(Application().Timers(), *outcome.Chosen);
  if (outcome.OutsidePress && !Application().QuitRequested()) {
    // The press that closed the menu counts as a press on the gauge too, so
    // one click on the disc starts a drag or opens the menu again.
    const TRect bounds = window_->Bounds();
    const TPointF client{static_cast<float>(outcome.OutsidePress->ScreenX - bounds.X),
                         static_cast<float>(outcome.OutsidePress->ScreenY - bounds.Y)};
    if (client.X >= 0 && client.Y >= 0 && client.X < static_cast<float>(bounds.Width) &&
        client.Y < static_cast<float>(bounds.Height)) {
      Pressed(outcome.OutsidePress->Button, outcome.OutsidePress->Shift, Logical(client));
    }
  }
}

void TForm::Show() {
  const bool first = !window_;
  if (first) CreateWindow();
  TCustomForm::Show();
  // Drawn before mapping, so the window's shape fits the picture from its
  // first frame and no full-size rectangle ever flashes up.
  if (first) PaintIfNeeded();
  window_->Show();
}

void TForm::PaintAreas(const std::vector<TRect>& areas) {
  if (!renderer_) return;
  // The renderer notes where pixels cross into or out of the window's shape,
  // so that only those places are scanned again for it.
  if (window_) renderer_->SetOutlineAlpha(window_->OutlineAlpha());
  const std::vector<TRect> changed = renderer_->Render(*this, areas);
  // Before the pixels go out, so that the window already shows and takes
  // presses wherever they can now be.
  if (window_ && reach_.Refresh(*this)) window_->SetReach(reach_.Pressable(), reach_.Shown());
  if (window_) {
    window_->Present(renderer_->Pixels(), renderer_->Stride(), changed,
                     renderer_->OutlineChanges());
  }
}

void TForm::StartWindowDrag() {
  if (!window_) return;
  // The press was handled where the pointer is now, so the drag keeps that
  // point of the window under the pointer.
  dragOrigin_ = PointerPosition().value_or(pressPoint_);
  dragging_ = true;
  // Without the capture a fast pointer that leaves the window stops sending
  // moves where the window system gives the press no grab of its own; if it
  // is refused, a window system that does still carries the drag.
  window_->CapturePointer();
}

TPointF TForm::ClientToScreen(TPointF point) const {
  const TRect bounds = window_ ? window_->Bounds() : TRect{Left, Top, 0, 0};
  const auto scale = static_cast<float>(Scale());
  return {point.X * scale + static_cast<float>(bounds.X),
          point.Y * scale + static_cast<float>(bounds.Y)};
}

std::optional<TPointF> TForm::PointerPosition() const {
  if (!window_) return std::nullopt;
  const std::optional<TPointF> device = window_->PointerInWindow();
  if (!device) return std::nullopt;
  return Logical(*device);
}

void TForm::Pressed(TMouseButton button, TShiftState shift, TPointF client) {
  pressPoint_ = client;
  MouseDown(button, shift, client);
}

void TForm::Moved(TShiftState shift, TPointF client, int screenX, int screenY) {
  if (!dragging_) {
    MouseMove(shift, client);
    return;
  }
  // Screen coordinates, because the window moves under the client ones.
  Left = screenX - static_cast<int>(std::lround(dragOrigin_.X * Scale()));
  Top = screenY - static_cast<int>(std::lround(dragOrigin_.Y * Scale()));
  window_->Move(Left, Top);
}

void TForm::Released(TMouseButton button, TShiftState shift, TPointF client) {
  if (dragging_) {
    EndDrag();
    RememberPlace();
  }
  MouseUp(button, shift, client);
}

void TForm::CaptureLost() {
  // No release will come to end the drag: the window would go on following
  // the pointer until the next click.
  if (!dragging_) return;
  EndDrag();
}

void TForm::EndDrag() {
  dragging_ = false;
  window_->ReleasePointer();
}

void TForm::MoveWindowTo(const TRect& bounds) {
  Left = bounds.X;
  Top = bounds.Y;
  window_->Move(Left, Top);
}

void TForm::DisplaysChanged() {
  // The pointer places the window while a drag goes on, and its end keeps it.
  if (!window_ || dragging_) return;
  const std::vector<TMonitorArea> monitors = Application().WindowSystem().Monitors();
  const TRect window = window_->Bounds();
  if (!places_.empty()) {
    const TRememberedPlace& latest = places_.front();
    const TMonitorArea* monitor = MonitorOf(latest, monitors);
    const bool cameBack = monitor != nullptr && !latestPlaceShown_;
    latestPlaceShown_ = monitor != nullptr;
    if (cameBack) {
      const TRect placed = PlacedAt(latest, *monitor, window.Width, window.Height);
      MoveWindowTo(KeptOnMonitors(placed, GripOnScreen(placed), monitors).value_or(placed));
      return;
    }
  }
  if (const auto kept = KeptOnMonitors(window, GripOnScreen(window), monitors)) {
    MoveWindowTo(*kept);
  }
}

double TForm::WantedScale() const { return desktopScale_ * Application().Choices.Scale; }

TRect TForm::SizeAt(double desktopScale) const {
  const double scale = UsableScale(desktopScale * Application().Choices.Scale);
  return {0, 0, DeviceLength(ClientWidth(), scale), DeviceLength(ClientHeight(), scale)};
}

void TForm::DesktopScaleChanged(double desktopScale) {
  desktopScale_ = desktopScale;
  if (!window_) return;
  const double before = Scale();
  const TRect window = window_->Bounds();
  const TRect grip = GripOnScreen(window);
  // The grip's centre stays where the user left it: the window grows and
  // shrinks about it.
  const TRectF gripBox = Grip != nullptr ? Grip->AbsoluteRect()
                                         : TRectF{0, 0, static_cast<float>(ClientWidth()),
                                                  static_cast<float>(ClientHeight())};
  const double centreX = grip.X + grip.Width / 2.0;
  const double centreY = grip.Y + grip.Height / 2.0;
  SetScale(WantedScale());
  if (Scale() == before) return;
  const double gripX = (gripBox.Left + gripBox.Right) / 2 * Scale();
  const double gripY = (gripBox.Top + gripBox.Bottom) / 2 * Scale();
  TRect bounds{static_cast<int>(std::lround(centreX - gripX)),
               static_cast<int>(std::lround(centreY - gripY)), DeviceWidth(), DeviceHeight()};
  if (window.Width == bounds.Width && window.Height == bounds.Height) {
    // The window system has resized and placed the window itself.
    bounds = window;
  } else if (!dragging_) {
    bounds = KeptOnMonitors(bounds, GripOnScreen(bounds), Application().WindowSystem().Monitors())
                 .value_or(bounds);
  }
  // The old renderer draws into memory the window is about to let go.
  renderer_.reset();
  window_->SetBounds(bounds);
  Left = bounds.X;
  Top = bounds.Y;
  renderer_ =
      std::make_unique<FormRenderer>(DeviceWidth(), DeviceHeight(), window_->PictureMemory());
  // The new picture starts clear: all of it is drawn at the next turn.
  InvalidateRect({0, 0, static_cast<float>(ClientWidth()), static_cast<float>(ClientHeight())});
}

void TForm::RememberPlace() {
  if (!placesFile_) return;
  const TRect window = window_->Bounds();
  const TRect grip = GripOnScreen(window);
  const std::optional<TRememberedPlace> place =
      PlaceOf(window, grip.X + grip.Width / 2, grip.Y + grip.Height / 2,
              Application().WindowSystem().Monitors());
  if (!place) return;
  places_ = WithPlaceFirst(std::move(places_), *place);
  latestPlaceShown_ = true;
  if (const auto failure = StoreRememberedPlaces(*placesFile_, places_)) {
    Application().Report(*failure);
  }
}

void TForm::SeenChanged(bool seen) {
  SetSeen(seen);
  // The tick goes on meanwhile; the first frame after carries the whole pause.
  Application().Animations().SetPaused(!seen);
}

void TForm::ConnectionLost() {
  // The window system has said what it lost, in its own words.
  dragging_ = false;
  Application().SetExitCode(1);
  Application().Terminate();
}

}  // namespace ui
