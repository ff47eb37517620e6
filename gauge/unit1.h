#pragma once
/// The gauge window: its components, built from the stored description, and
/// the handlers its events call.

#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/form_loader.h"
#include "ui/menus.h"
#include "ui/timer.h"

class TForm1 : public ui::TForm, private ui::IEventBinder {
 public:
  explicit TForm1(ui::TApplication& application);

  // Components, found in the tree once it has been built; the tree owns them.
  ui::TLayout* Layout1 = nullptr;
  ui::TCircle* Circle3 = nullptr;
  ui::TCircle* Circle2 = nullptr;
  ui::TCircle* Circle1 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TTimer* Timer1 = nullptr;
  ui::TPopupMenu* PopupMenu1 = nullptr;
  ui::TMenuItem* MenuItem1 = nullptr;

  void FormCreate(ui::TFmxObject* sender);
  void Timer1Timer(ui::TFmxObject* sender);
  void Circle1MouseDown(ui::TFmxObject* sender, ui::TMouseButton button, ui::TShiftState shift,
                        float x, float y);
  void MenuItem1Click(ui::TFmxObject* sender);

 private:
  ui::TNotifyEvent NotifyHandler(std::string_view name) override;
  ui::TMouseEvent MouseHandler(std::string_view name) override;
  template <typename T>
  T* Component(std::string_view name);
};

/// The program-wide reference to the gauge window.
extern TForm1* Form1;
