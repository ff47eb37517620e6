/*
 * Paints a form's areas through a renderer built at the client size when the form is first shown;
 * earlier paints are skipped.
 */
#include "ui/form.h"

namespace ui {

TForm::TForm(TApplication& application) : TCustomForm(application) {}

TForm::~TForm() = default;

void TForm::Show() {
  if (!renderer_) renderer_ = std::make_unique<FormRenderer>(ClientWidth(), ClientHeight());
  TCustomForm::Show();
}

void TForm::StartWindowDrag() {}

void TForm::PaintAreas(const std::vector<TRect>& areas) {
  if (renderer_) renderer_->Render(*this, areas);
}

}  // namespace ui
