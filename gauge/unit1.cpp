/*
 * Builds the gauge's window from its stored description, then looks up each named component as a
 * typed field, so a missing or mistyped one stops construction with logic_error. Handler names map
 * to member functions, and an unknown name throws invalid_argument. Pressing the disc starts a
 * window drag, and the menu item closes the window.
 */
#include "gauge/unit1.h"

#include <stdexcept>
#include <string>

#include "gauge/app_icon.h"
#include "gauge/unit1_description.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(ui::TApplication& application) : ui::TForm(application) {
  // The lookups below search the components this load creates, so it must come first.
  ui::LoadDescription(*this, gauge::Form1Settings(), gauge::Form1Events(), gauge::Form1Components(),
                      *this);
  Layout1 = Component<ui::TLayout>("Layout1");
  Circle3 = Component<ui::TCircle>("Circle3");
  Circle2 = Component<ui::TCircle>("Circle2");
  Circle1 = Component<ui::TCircle>("Circle1");
  Label1 = Component<ui::TLabel>("Label1");
  Timer1 = Component<ui::TTimer>("Timer1");
  PopupMenu1 = Component<ui::TPopupMenu>("PopupMenu1");
  MenuItem1 = Component<ui::TMenuItem>("MenuItem1");
  // The disc is what the user drags the gauge by: it must stay where a
  // pointer can reach it.
  Grip = Circle1;
  // The taskbar shows the gauge at rest, where the window system takes the
  // icon from the window.
  Icon = gauge::AppIcon();
  // Runs last, once every field, Grip and Icon are set.
  DoCreate();
}

template <typename T>
T* TForm1::Component(std::string_view name) {
  // dynamic_cast gives null both when the name is absent and when the component has another type,
  // so both cases throw.
  auto* found = dynamic_cast<T*>(FindComponent(name));
  if (found == nullptr) throw std::logic_error("the description lacks " + std::string(name));
  return found;
}

ui::TNotifyEvent TForm1::NotifyHandler(std::string_view name) {
  if (name == "FormCreate") return [this](ui::TFmxObject* s) { FormCreate(s); };
  if (name == "Timer1Timer") return [this](ui::TFmxObject* s) { Timer1Timer(s); };
  if (name == "MenuItem1Click") return [this](ui::TFmxObject* s) { MenuItem1Click(s); };
  throw std::invalid_argument("no handler named " + std::string(name));
}

ui::TMouseEvent TForm1::MouseHandler(std::string_view name) {
  if (name == "Circle1MouseDown") {
    return [this](ui::TFmxObject* s, ui::TMouseButton b, ui::TShiftState sh, float x, float y) {
      Circle1MouseDown(s, b, sh, x, y);
    };
  }
  throw std::invalid_argument("no handler named " + std::string(name));
}

void TForm1::Circle1MouseDown(ui::TFmxObject*, ui::TMouseButton, ui::TShiftState, float, float) {
  StartWindowDrag();
}

void TForm1::MenuItem1Click(ui::TFmxObject*) { Close(); }
