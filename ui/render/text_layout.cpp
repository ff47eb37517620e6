#include "ui/render/text_layout.h"

namespace ui {

float AlignedStart(TTextAlign align, float room, float size) {
  switch (align) {
    case TTextAlign::Leading:
      return 0;
    case TTextAlign::Trailing:
      return room - size;
    case TTextAlign::Center:
      break;
  }
  return (room - size) / 2;
}

bool SameTextShape(const TTextStyle& before, const TTextStyle& after) {
  return before.Family == after.Family && before.Size == after.Size && before.Bold == after.Bold &&
         before.Italic == after.Italic && before.HorzAlign == after.HorzAlign &&
         before.WordWrap == after.WordWrap && before.Trimming == after.Trimming;
}

}  // namespace ui
