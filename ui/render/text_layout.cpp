#include "ui/render/text_layout.h"

namespace ui {

bool SameTextShape(const TTextStyle& before, const TTextStyle& after) {
  return before.Family == after.Family && before.Size == after.Size && before.Bold == after.Bold &&
         before.Italic == after.Italic && before.HorzAlign == after.HorzAlign &&
         before.WordWrap == after.WordWrap && before.Trimming == after.Trimming;
}

}  // namespace ui
