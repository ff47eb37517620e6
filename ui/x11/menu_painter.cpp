/*
 * Lays out and draws the popup menu. The constructor measures every label with the shared text
 * engine, sizes the card from the widest one and makes the image once. ItemBox derives each row's
 * rectangle from the menu metrics, and ItemAt hit-tests points against those same boxes. Paint
 * redraws everything into the same image, which Pixels and Stride then expose for presenting. Each
 * paint builds the label layouts anew.
 */
#include "ui/x11/menu_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "ui/menu_metrics.h"
#include "ui/x11/pango_text.h"

namespace ui {
namespace {

constexpr double kCornerRadius = 6;
constexpr double kFontPixels = 13;

// Traced clockwise from the top right corner, one quarter arc of radius r each; cairo joins the
// arcs with the straight sides.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

PangoLayoutPtr MakeLayout(PangoContext* context, const PangoFontDescription* font,
                          const std::string& text) {
  PangoLayoutPtr layout = CheckedObject(pango_layout_new(context), "a text layout");
  pango_layout_set_font_description(layout.get(), font);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace

MenuPainter::MenuPainter(std::vector<std::string> labels)
    : labels_(std::move(labels)), engine_(SharedTextEngine()) {
  font_.reset(pango_font_description_from_string("sans-serif"));
  // An absolute size is in device pixels times PANGO_SCALE, so the text is 13 pixels whatever DPI
  // the font map assumes.
  pango_font_description_set_absolute_size(font_.get(), kFontPixels * PANGO_SCALE);

  // The card is as wide as its widest label needs.
  int widest = 0;
  for (const std::string& label : labels_) {
    int w = 0;
    pango_layout_get_pixel_size(MakeLayout(PangoContextOf(*engine_), font_.get(), label).get(), &w,
                                nullptr);
    widest = std::max(widest, w);
  }
  // Each side of the widest label gets the padding and the text inset; short labels get the
  // minimum width instead.
  width_ = std::max(kMenuMinimumWidth, widest + 2 * (kMenuPadding + kMenuTextInset));
  height_ = MenuHeight(static_cast<int>(labels_.size()));
  image_ = MakeImageSurface(width_, height_);
}

TRectF MenuPainter::ItemBox(int index) const {
  // Rows stack down from the padding, one row height apart, and stop short of the padding on both
  // sides, so the border hits no entry.
  const float top = static_cast<float>(kMenuPadding + index * kMenuRowHeight);
  return {static_cast<float>(kMenuPadding), top, static_cast<float>(width_ - kMenuPadding),
          top + kMenuRowHeight};
}

int MenuPainter::ItemAt(TPointF point) const {
  for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
    const TRectF box = ItemBox(i);
    // Half-open bounds: a point on the edge two rows share belongs only to the lower row.
    if (point.X >= box.Left && point.X < box.Right && point.Y >= box.Top && point.Y < box.Bottom) {
      return i;
    }
  }
  return -1;
}

void MenuPainter::Paint(int highlighted) {
  CairoContext context = MakeContext(image_.get());
  cairo_t* cr = context.get();
  // The image is reused, so it is cleared first; the card's rounded corners then stay transparent
  // instead of keeping the last frame.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  // The card: near-white, a hairline border so it stands out on light windows.
  RoundedRect(cr, 0.5, 0.5, width_ - 1, height_ - 1, kCornerRadius);
  cairo_set_source_rgba(cr, 0.985, 0.985, 0.985, 0.98);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
    const TRectF box = ItemBox(i);
    if (i == highlighted) {
      // Two pixels less rounding, so the highlight sits inside the card's corners.
      RoundedRect(cr, box.Left, box.Top, box.Width(), box.Height(), kCornerRadius - 2);
      cairo_set_source_rgba(cr, 0.11, 0.53, 0.92, 0.16);
      cairo_fill(cr);
    }
    PangoLayoutPtr layout =
        MakeLayout(PangoContextOf(*engine_), font_.get(), labels_[static_cast<std::size_t>(i)]);
    int textHeight = 0;
    pango_layout_get_pixel_size(layout.get(), nullptr, &textHeight);
    // Centred in the row and floored to a whole pixel, so glyphs start on a pixel row: a 24-pixel
    // row with text 15 high starts 4.5 down, drawn at 4.
    cairo_move_to(cr, box.Left + kMenuTextInset,
                  std::floor(box.Top + (box.Height() - static_cast<float>(textHeight)) / 2));
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.12, 1);
    pango_cairo_show_layout(cr, layout.get());
  }
  // Drawing must be flushed before Pixels hands the raw data to be copied.
  cairo_surface_flush(image_.get());
}

const std::uint8_t* MenuPainter::Pixels() const {
  // Cairo's ARGB32 layout; rows are Stride bytes apart, which may be more than Width times 4.
  return cairo_image_surface_get_data(image_.get());
}

int MenuPainter::Stride() const { return cairo_image_surface_get_stride(image_.get()); }

}  // namespace ui
