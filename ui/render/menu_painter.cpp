#include "ui/render/menu_painter.h"

#include <algorithm>

#include "ui/render/canvas.h"
#include "ui/render/menu_metrics.h"

namespace ui {
namespace {

constexpr float kCardRadius = 6;
constexpr float kHighlightRadius = kCardRadius - kMenuPadding / 2;
/// The card widens by this much at a time until its widest label fits.
constexpr int kWidthStep = 4;

// Near-white and opaque: what lies under a menu never shows through its label.
constexpr TAlphaColor kCardColor = 0xFFFBFBFB;
// A hairline so that the card stands out on light windows.
constexpr TAlphaColor kBorderColor = 0x38000000;
constexpr TAlphaColor kHighlightColor = 0x291C87EB;
constexpr TAlphaColor kLabelColor = 0xFF1F1F1F;

TTextStyle LabelStyle() {
  TTextStyle style;
  style.Family = "Segoe UI";  // a sans-serif face stands in where it is missing
  style.Size = 13;
  style.Color = kLabelColor;
  style.HorzAlign = TTextAlign::Leading;
  style.VertAlign = TTextAlign::Center;
  style.Trimming = TTextTrimming::Character;
  return style;
}

}  // namespace

MenuPainter::MenuPainter(std::vector<std::string> labels)
    : engine_(SharedTextEngine()), labels_(std::move(labels)) {
  for (std::size_t i = 0; i < labels_.size(); ++i) layouts_.emplace_back(*engine_);
  int width = kMenuMinimumWidth;
  while (!LabelsFit(width) && width < kMenuMaximumWidth) {
    width = std::min(width + kWidthStep, kMenuMaximumWidth);
  }
  image_ = TImage(width, MenuHeight(ItemCount()));
}

TRectF MenuPainter::RowBox(int index, int width) const {
  const float top = static_cast<float>(kMenuPadding + index * kMenuRowHeight);
  return {static_cast<float>(kMenuPadding), top, static_cast<float>(width - kMenuPadding),
          top + kMenuRowHeight};
}

TRectF MenuPainter::LabelBox(int index, int width) const {
  const TRectF row = RowBox(index, width);
  return {row.Left + kMenuTextInset, row.Top, row.Right - kMenuTextInset, row.Bottom};
}

bool MenuPainter::LabelsFit(int width) {
  bool fit = true;
  for (int i = 0; i < ItemCount(); ++i) {
    const TRectF box = LabelBox(i, width);
    TextLayout& layout = layouts_[static_cast<std::size_t>(i)];
    layout.Update(labels_[static_cast<std::size_t>(i)], LabelStyle(), box.Width(), box.Height());
    fit = fit && !layout.Ellipsized();
  }
  return fit;
}

int MenuPainter::ItemAt(TPointF point) const {
  for (int i = 0; i < ItemCount(); ++i) {
    const TRectF box = RowBox(i, Width());
    if (point.X >= box.Left && point.X < box.Right && point.Y >= box.Top && point.Y < box.Bottom) {
      return i;
    }
  }
  return -1;
}

void MenuPainter::Paint(int highlighted) {
  const TRectF card{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  TCanvas canvas(image_.View());
  canvas.Clear({{0, 0, Width(), Height()}});
  canvas.FillRoundedRect(card, kCardRadius, kCardColor);
  canvas.StrokeRoundedRect(card, kCardRadius, 1, kBorderColor);
  for (int i = 0; i < ItemCount(); ++i) {
    if (i == highlighted)
      canvas.FillRoundedRect(RowBox(i, Width()), kHighlightRadius, kHighlightColor);
    canvas.DrawTextIn(layouts_[static_cast<std::size_t>(i)], LabelBox(i, Width()));
  }
}

}  // namespace ui
