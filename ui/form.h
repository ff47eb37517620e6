#pragma once
/// A form shown in its own top-level X window.

#include <memory>

#include "ui/form_base.h"
#include "ui/form_renderer.h"

namespace ui {

class TForm : public TCustomForm {
 public:
  explicit TForm(TApplication& application);
  ~TForm() override;

  void Show() override;
  /// Lets the user move the window with the pointer until a button is released.
  void StartWindowDrag();

 protected:
  void PaintAreas(const std::vector<TRect>& areas) override;

 private:
  std::unique_ptr<FormRenderer> renderer_;
};

}  // namespace ui
