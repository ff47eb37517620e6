/*
 * Sizes a context-menu card to its labels and paints it into an owned image. The constructor
 * widens the card until LabelsFit finds no ellipsized label, which leaves one TextLayout per label
 * laid out for the final width. Paint then only draws those layouts, and ItemAt hit-tests the same
 * row boxes. RowBox and LabelBox work in logical pixels, and Device and DeviceLabel turn them into
 * the image's device pixels.
 */
#include "ui/render/menu_painter.h"

#include <algorithm>
#include <cmath>

#include "ui/render/canvas.h"
#include "ui/render/menu_metrics.h"

namespace ui {
namespace {

constexpr float kCardRadius = 6;
// Integer division makes this 6 - 2, a radius of 4.
constexpr float kHighlightRadius = kCardRadius - kMenuPadding / 2;
/// The card widens by this much at a time until its widest label fits.
constexpr int kWidthStep = 4;

// Near-white and opaque: what lies under a menu never shows through its label.
constexpr TAlphaColor kCardColor = 0xFFFBFBFB;
// A hairline so that the card stands out on light windows.
constexpr TAlphaColor kBorderColor = 0x38000000;
constexpr TAlphaColor kHighlightColor = 0x291C87EB;
constexpr TAlphaColor kLabelColor = 0xFF1F1F1F;

TTextStyle LabelStyle(double scale) {
  TTextStyle style;
  style.Family = "Segoe UI";  // a sans-serif face stands in where it is missing
  style.Size = 13 * static_cast<float>(scale);
  style.Color = kLabelColor;
  style.HorzAlign = TTextAlign::Leading;
  style.VertAlign = TTextAlign::Center;
  style.Trimming = TTextTrimming::Character;
  return style;
}

}  // namespace

MenuPainter::MenuPainter(std::vector<std::string> labels, double scale)
    : scale_(scale), engine_(SharedTextEngine()), labels_(std::move(labels)) {
  for (std::size_t i = 0; i < labels_.size(); ++i) layouts_.emplace_back(*engine_);
  // The loop calls LabelsFit once more for the width it stops at. The layouts therefore match
  // logicalWidth_, even at kMenuMaximumWidth where a label stays ellipsized. A label box is the
  // width less 2 * 4 padding and 2 * 16 inset: 92 logical pixels at the minimum 132.
  int width = kMenuMinimumWidth;
  while (!LabelsFit(width) && width < kMenuMaximumWidth) {
    width = std::min(width + kWidthStep, kMenuMaximumWidth);
  }
  logicalWidth_ = width;
  // Example: 132 logical pixels at scale 1.5 give 198 device pixels, and three entries, 2 * 4 + 3
  // * 28 = 92, give 138.
  image_ = TImage(static_cast<int>(std::lround(width * scale_)),
                  static_cast<int>(std::lround(MenuHeight(ItemCount()) * scale_)));
}

TRectF MenuPainter::Device(const TRectF& box) const { return ScaledRect(box, scale_); }

TRectF MenuPainter::DeviceLabel(const TRectF& box) const {
  const TRectF device = Device(box);
  // Only the corner is rounded; the width and height keep their fractional size, so LabelsFit and
  // Paint use the same box.
  const float left = std::round(device.Left);
  const float top = std::round(device.Top);
  return {left, top, left + device.Width(), top + device.Height()};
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
    const TRectF box = DeviceLabel(LabelBox(i, width));
    TextLayout& layout = layouts_[static_cast<std::size_t>(i)];
    layout.Update(labels_[static_cast<std::size_t>(i)], LabelStyle(scale_), box.Width(),
                  box.Height());
    // The loop does not stop at the first failure, because Paint draws these layouts without
    // laying them out again.
    fit = fit && !layout.Ellipsized();
  }
  return fit;
}

int MenuPainter::ItemAt(TPointF point) const {
  for (int i = 0; i < ItemCount(); ++i) {
    const TRectF box = Device(RowBox(i, logicalWidth_));
    // The boxes are half-open, so a point on the line between two rows belongs to the lower row.
    if (point.X >= box.Left && point.X < box.Right && point.Y >= box.Top && point.Y < box.Bottom) {
      return i;
    }
  }
  return -1;
}

void MenuPainter::Paint(int highlighted) {
  const TRectF card{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  TCanvas canvas(image_.View());
  // The round corners leave pixels outside the fill, which would otherwise keep the last paint.
  canvas.Clear({{0, 0, Width(), Height()}});
  const auto scale = static_cast<float>(scale_);
  canvas.FillRoundedRect(card, kCardRadius * scale, kCardColor);
  // A hairline at any scale: thinner than a device pixel it would fade.
  canvas.StrokeRoundedRect(card, kCardRadius * scale, std::max(scale, 1.0f), kBorderColor);
  for (int i = 0; i < ItemCount(); ++i) {
    if (i == highlighted) {
      canvas.FillRoundedRect(Device(RowBox(i, logicalWidth_)), kHighlightRadius * scale,
                             kHighlightColor);
    }
    canvas.DrawTextIn(layouts_[static_cast<std::size_t>(i)],
                      DeviceLabel(LabelBox(i, logicalWidth_)));
  }
}

}  // namespace ui
