// Label text through pango and cairo, drawn over the engine's image.

#include <pango/pangocairo.h>

#include <cmath>
#include <string>

#include "ui/render/text_layout.h"
#include "ui/x11/cairo_handles.h"
#include "ui/x11/pango_text.h"

namespace ui {
namespace {

CairoFontOptions TextFontOptions() {
  CairoFontOptions options(cairo_font_options_create());
  if (cairo_font_options_status(options.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make font options");
  }
  // Grey antialiasing: sub-pixel colour fringes would be wrong on a
  // see-through image whose background is not known when it is drawn.
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  // Glyphs fitted to the pixel grid, with whole-pixel advances, for crisp
  // small text.
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return options;
}

PangoAlignment PangoAlign(TTextAlign align) {
  switch (align) {
    case TTextAlign::Leading:
      return PANGO_ALIGN_LEFT;
    case TTextAlign::Trailing:
      return PANGO_ALIGN_RIGHT;
    case TTextAlign::Center:
      break;
  }
  return PANGO_ALIGN_CENTER;
}

bool UsesBoxWidth(const TTextStyle& style) {
  return style.WordWrap || style.Trimming != TTextTrimming::None;
}

}  // namespace

struct TextEngine::Impl {
  Impl()
      : FontMap(CheckedObject(pango_cairo_font_map_new(), "a font map")),
        Context(CheckedObject(pango_font_map_create_context(FontMap.get()), "a text context")) {
    const CairoFontOptions options = TextFontOptions();
    pango_cairo_context_set_font_options(Context.get(), options.get());
    pango_context_set_round_glyph_positions(Context.get(), TRUE);
  }

  PangoFontMapPtr FontMap;
  PangoContextPtr Context;
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}

TextEngine::~TextEngine() = default;

std::string FamilyWithFallback(std::string_view family) {
  std::string list(family);
  // A comma would split the name into two families.
  for (char& c : list) {
    if (c == ',') c = ' ';
  }
  return list.empty() ? "sans-serif" : list + ",sans-serif";
}

std::string NormalisedText(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  for (std::size_t at = result.find("\r\n"); at != std::string::npos;
       at = result.find("\r\n", at)) {
    result.replace(at, 2, "\n");
    ++at;
  }
  return result;
}

struct TextLayout::Impl {
  explicit Impl(const TextEngine& engine)
      : layout_(CheckedObject(pango_layout_new(engine.Platform().Context.get()), "a text layout")) {}

  void Relayout();
  void Draw(cairo_t* cr, const TRectF& box) const;

  PangoLayoutPtr layout_;
  std::string text_;
  TTextStyle style_;
  float boxWidth_ = -1;
  float boxHeight_ = -1;
  bool drawable_ = false;
  int layoutCount_ = 0;
};

TextLayout::TextLayout(const TextEngine& engine) : impl_(std::make_unique<Impl>(engine)) {}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

void TextLayout::Update(std::string_view text, const TTextStyle& style, float boxWidth,
                        float boxHeight) {
  Impl& m = *impl_;
  const bool sameShape = text == m.text_ && SameTextShape(m.style_, style) &&
                         boxWidth == m.boxWidth_ && boxHeight == m.boxHeight_;
  m.style_ = style;
  if (sameShape && m.layoutCount_ > 0) return;
  m.text_ = text;
  m.boxWidth_ = boxWidth;
  m.boxHeight_ = boxHeight;
  m.Relayout();
}

void TextLayout::Draw(const TImageView& target, int originX, int originY,
                      const std::vector<TRect>* clip, const TRectF& box) const {
  if (target.Pixels == nullptr || target.Width <= 0 || target.Height <= 0) return;
  const CairoSurface surface = MakeImageSurfaceFor(reinterpret_cast<std::uint8_t*>(target.Pixels),
                                                   target.Width, target.Height, target.Stride * 4);
  const CairoContext context = MakeContext(surface.get());
  cairo_t* cr = context.get();
  cairo_translate(cr, -originX, -originY);
  if (clip != nullptr) {
    for (const TRect& r : *clip) cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    cairo_clip(cr);
  }
  impl_->Draw(cr, box);
  cairo_surface_flush(surface.get());
}

int TextLayout::LineCount() const { return pango_layout_get_line_count(impl_->layout_.get()); }

bool TextLayout::Ellipsized() const { return pango_layout_is_ellipsized(impl_->layout_.get()); }

int TextLayout::LayoutCount() const { return impl_->layoutCount_; }

void TextLayout::Impl::Relayout() {
  ++layoutCount_;
  // A size that is not a positive finite number draws nothing rather than
  // asking pango for a font it cannot make.
  drawable_ = std::isfinite(style_.Size) && style_.Size > 0 && style_.Size < 10000;
  if (!drawable_) return;

  PangoFontDescriptionPtr font(pango_font_description_new());
  const std::string families = FamilyWithFallback(style_.Family);
  pango_font_description_set_family(font.get(), families.c_str());
  pango_font_description_set_weight(font.get(),
                                    style_.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(),
                                   style_.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // The size is the em height in pixels, not points: no DPI scaling.
  pango_font_description_set_absolute_size(font.get(), style_.Size * PANGO_SCALE);
  pango_layout_set_font_description(layout_.get(), font.get());

  PangoLayout* layout = layout_.get();
  pango_layout_set_alignment(layout, PangoAlign(style_.HorzAlign));
  const bool fitsBox = UsesBoxWidth(style_) && boxWidth_ > 0;
  pango_layout_set_width(layout, fitsBox ? static_cast<int>(boxWidth_ * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  if (style_.WordWrap) {
    pango_layout_set_height(layout, static_cast<int>(boxHeight_ * PANGO_SCALE));
  } else {
    // One line per paragraph: with an ellipsis set, pango then cuts instead of wrapping.
    pango_layout_set_height(layout, -1);
  }
  pango_layout_set_ellipsize(
      layout, style_.Trimming == TTextTrimming::None ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  const std::string text = NormalisedText(text_);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
}

void TextLayout::Impl::Draw(cairo_t* cr, const TRectF& box) const {
  if (!drawable_ || text_.empty() || AlphaOf(style_.Color) == 0) return;
  PangoRectangle logical{};
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  const float height = static_cast<float>(logical.height) / PANGO_SCALE;
  const float top = static_cast<float>(logical.y) / PANGO_SCALE;
  float x = box.Left;
  if (pango_layout_get_width(layout_.get()) < 0) {
    const float width = static_cast<float>(logical.width) / PANGO_SCALE;
    const float left = static_cast<float>(logical.x) / PANGO_SCALE;
    x += AlignedStart(style_.HorzAlign, box.Width(), width) - left;
  }
  const float y = box.Top + AlignedStart(style_.VertAlign, box.Height(), height) - top;

  cairo_save(cr);
  cairo_rectangle(cr, box.Left, box.Top, box.Width(), box.Height());
  cairo_clip(cr);
  const TAlphaColor c = style_.Color;
  cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0,
                        AlphaOf(c) / 255.0);
  // Whole-pixel origins keep hinted glyphs on the grid they were fitted to.
  cairo_move_to(cr, std::round(x), std::round(y));
  pango_cairo_show_layout(cr, layout_.get());
  cairo_restore(cr);
}

}  // namespace ui
