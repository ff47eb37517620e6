/*
 * Holds the platform-independent half of TextLayout and the shared engine. Update decides whether
 * the platform's Relayout must run again, Draw hands the cached layout to the platform's
 * DrawLaidOut, and SharedTextEngine gives every caller the same engine while any of them keeps it.
 */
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
  // Center falls through to here: room 100 and size 60 start at 20. A block wider than its room
  // gets a negative start under Trailing or Center.
  return (room - size) / 2;
}

void TextLayout::Update(std::string_view text, const TTextStyle& style, float boxWidth,
                        float boxHeight) {
  const bool sameShape = text == text_ && SameTextShape(style_, style) && boxWidth == boxWidth_ &&
                         boxHeight == boxHeight_;
  style_ = style;
  // style_ is stored before this return, so a new colour or vertical alignment still reaches Draw
  // without a relayout; the count forces the first call to lay out.
  if (sameShape && layoutCount_ > 0) return;
  text_ = text;
  boxWidth_ = boxWidth;
  boxHeight_ = boxHeight;
  ++layoutCount_;
  Relayout();
}

void TextLayout::Draw(const TImageView& target, int originX, int originY,
                      const std::vector<TRect>* clip, const TRectF& box) const {
  DrawLaidOut(target, originX, originY, clip, box);
}

bool SameTextShape(const TTextStyle& before, const TTextStyle& after) {
  return before.Family == after.Family && before.Size == after.Size && before.Bold == after.Bold &&
         before.Italic == after.Italic && before.HorzAlign == after.HorzAlign &&
         before.WordWrap == after.WordWrap && before.Trimming == after.Trimming;
}

std::shared_ptr<const TextEngine> SharedTextEngine() {
  // Only a weak reference is kept, so the engine dies with its last holder and the next call
  // builds a fresh one.
  static std::weak_ptr<const TextEngine> shared;
  std::shared_ptr<const TextEngine> engine = shared.lock();
  if (!engine) {
    engine = std::make_shared<const TextEngine>();
    shared = engine;
  }
  return engine;
}

}  // namespace ui
