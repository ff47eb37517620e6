// Label text through pango and cairo, drawn over the engine's image.

#include <pango/pangocairo.h>

#include <cmath>
#include <string>

#include "ui/render/text_layout.h"
#include "ui/x11/cairo_handles.h"
#include "ui/x11/pango_text.h"

namespace ui {
namespace {

// Throws rather than return options that cairo failed to make.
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
  // The default order goes unused while antialiasing stays grey.
  cairo_font_options_set_subpixel_order(options.get(), CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return options;
}

// Center, and any value outside the three cases, falls out of the switch and is centred.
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

// Pango needs the box width only to wrap or to cut with an ellipsis; otherwise the layout stays
// unbounded and DrawOn aligns it itself.
bool UsesBoxWidth(const TTextStyle& style) {
  return style.WordWrap || style.Trimming != TTextTrimming::None;
}

}  // namespace

// One font map and context are shared by every layout made from this engine, so the font options
// and glyph rounding set here apply to all of them.
struct TextEngine::Impl {
  Impl()
      : FontMap(CheckedObject(pango_cairo_font_map_new(), "a font map")),
        Context(CheckedObject(pango_font_map_create_context(FontMap.get()), "a text context")) {
    const CairoFontOptions options = TextFontOptions();
    pango_cairo_context_set_font_options(Context.get(), options.get());
    // Whole-pixel glyph positions match the whole-pixel advances of the hinted metrics.
    pango_context_set_round_glyph_positions(Context.get(), TRUE);
  }

  PangoFontMapPtr FontMap;
  PangoContextPtr Context;
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}

TextEngine::~TextEngine() = default;

PangoContext* PangoContextOf(const TextEngine& engine) { return engine.Platform().Context.get(); }

// Pango reads a comma-separated family list, so "A,B" becomes "A B,sans-serif", and an empty name
// becomes "sans-serif" alone.
std::string FamilyWithFallback(std::string_view family) {
  std::string list(family);
  // A comma would split the name into two families.
  for (char& c : list) {
    if (c == ',') c = ' ';
  }
  return list.empty() ? "sans-serif" : list + ",sans-serif";
}

// g_utf8_make_valid replaces invalid bytes so that pango gets valid UTF-8, and its returned copy
// is freed below. Example: "a\r\nb" becomes "a\nb", while a lone CR is kept.
std::string NormalisedText(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  const std::string_view checked(valid);
  std::string result;
  result.reserve(checked.size());
  for (std::size_t i = 0; i < checked.size(); ++i) {
    // A CR LF pair becomes the LF alone.
    if (checked[i] == '\r' && i + 1 < checked.size() && checked[i + 1] == '\n') continue;
    result.push_back(checked[i]);
  }
  g_free(valid);
  return result;
}

// Holds the pango layout. drawable_ records whether the last Relayout found a usable font size,
// and DrawOn draws nothing while it is false.
struct TextLayout::Impl {
  explicit Impl(const TextEngine& engine)
      : layout_(CheckedObject(pango_layout_new(engine.Platform().Context.get()), "a text layout")) {
  }

  void Relayout(const std::string& text, const TTextStyle& style, float boxWidth, float boxHeight);
  void Draw(const TImageView& target, int originX, int originY, const std::vector<TRect>* clip,
            const TRectF& box, const std::string& text, const TTextStyle& style) const;
  void DrawOn(cairo_t* cr, const TRectF& box, const std::string& text,
              const TTextStyle& style) const;

  PangoLayoutPtr layout_;
  bool drawable_ = false;
};

TextLayout::TextLayout(const TextEngine& engine) : impl_(std::make_unique<Impl>(engine)) {}

TextLayout::~TextLayout() = default;

void TextLayout::Relayout() { impl_->Relayout(text_, style_, boxWidth_, boxHeight_); }

void TextLayout::DrawLaidOut(const TImageView& target, int originX, int originY,
                             const std::vector<TRect>* clip, const TRectF& box) const {
  impl_->Draw(target, originX, originY, clip, box, text_, style_);
}
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

// A Relayout that found the size unusable leaves the layout as it was, so this and Ellipsized then
// report the earlier text.
int TextLayout::LineCount() const { return pango_layout_get_line_count(impl_->layout_.get()); }

bool TextLayout::Ellipsized() const { return pango_layout_is_ellipsized(impl_->layout_.get()); }

void TextLayout::Impl::Draw(const TImageView& target, int originX, int originY,
                            const std::vector<TRect>* clip, const TRectF& box,
                            const std::string& text, const TTextStyle& style) const {
  if (target.Pixels == nullptr || target.Width <= 0 || target.Height <= 0) return;
  // TImageView's stride is passed times 4, as the byte stride cairo takes.
  const CairoSurface surface = MakeImageSurfaceFor(reinterpret_cast<std::uint8_t*>(target.Pixels),
                                                   target.Width, target.Height, target.Stride * 4);
  const CairoContext context = MakeContext(surface.get());
  cairo_t* cr = context.get();
  // Box and clip are in coordinates where the target's pixel (0,0) stands at (originX, originY);
  // translating by minus the origin puts them onto the target.
  cairo_translate(cr, -originX, -originY);
  if (clip != nullptr) {
    // The clip is the union of these rectangles. A non-null but empty list adds no path, so
    // cairo_clip then clips everything away.
    for (const TRect& r : *clip) cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    cairo_clip(cr);
  }
  DrawOn(cr, box, text, style);
  // Makes sure cairo's drawing has reached the target's pixels before the surface and context are
  // released.
  cairo_surface_flush(surface.get());
}

void TextLayout::Impl::Relayout(const std::string& source, const TTextStyle& style, float boxWidth,
                                float boxHeight) {
  // A size that is not a positive finite number draws nothing rather than
  // asking pango for a font it cannot make.
  drawable_ = std::isfinite(style.Size) && style.Size > 0 && style.Size < 10000;
  if (!drawable_) return;

  PangoFontDescriptionPtr font(pango_font_description_new());
  const std::string families = FamilyWithFallback(style.Family);
  pango_font_description_set_family(font.get(), families.c_str());
  pango_font_description_set_weight(font.get(),
                                    style.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(),
                                   style.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // The size is the em height in pixels, not points: no DPI scaling.
  pango_font_description_set_absolute_size(font.get(), style.Size * PANGO_SCALE);
  pango_layout_set_font_description(layout_.get(), font.get());

  PangoLayout* layout = layout_.get();
  pango_layout_set_alignment(layout, PangoAlign(style.HorzAlign));
  const bool fitsBox = UsesBoxWidth(style) && boxWidth > 0;
  // A width of -1 leaves lines unbounded. Example: a boxWidth of 120.5 gives 120.5 * 1024 = 123392
  // pango units.
  pango_layout_set_width(layout, fitsBox ? static_cast<int>(boxWidth * PANGO_SCALE) : -1);
  // Word wrapping is always set, but it only acts where a width has been set.
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  if (style.WordWrap) {
    // A positive height limits the lines only when an ellipsis is also set; then pango ends the
    // last line that fits with one.
    pango_layout_set_height(layout, static_cast<int>(boxHeight * PANGO_SCALE));
  } else {
    // One line per paragraph: with an ellipsis set, pango then cuts instead of wrapping.
    pango_layout_set_height(layout, -1);
  }
  pango_layout_set_ellipsize(
      layout, style.Trimming == TTextTrimming::None ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  // The text is set last, after every style setting, and with its byte length.
  const std::string text = NormalisedText(source);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
}

void TextLayout::Impl::DrawOn(cairo_t* cr, const TRectF& box, const std::string& text,
                              const TTextStyle& style) const {
  // Nothing is drawn for an unusable size, empty text or a fully transparent colour.
  if (!drawable_ || text.empty() || AlphaOf(style.Color) == 0) return;
  PangoRectangle logical{};
  // Only the logical extents, in pango units, are asked for; the ink extents are not used to place
  // the text.
  pango_layout_get_extents(layout_.get(), nullptr, &logical);
  const float height = static_cast<float>(logical.height) / PANGO_SCALE;
  const float top = static_cast<float>(logical.y) / PANGO_SCALE;
  float x = box.Left;
  // Pango aligns lines itself only when it has a width. An unbounded layout is placed in the box
  // here by its logical width, less its own left offset.
  if (pango_layout_get_width(layout_.get()) < 0) {
    const float width = static_cast<float>(logical.width) / PANGO_SCALE;
    const float left = static_cast<float>(logical.x) / PANGO_SCALE;
    x += AlignedStart(style.HorzAlign, box.Width(), width) - left;
  }
  // Vertical placement is always done here, since pango does not align vertically. Subtracting top
  // puts the logical top at the aligned start.
  const float y = box.Top + AlignedStart(style.VertAlign, box.Height(), height) - top;

  // save and restore keep this box clip and colour from outlasting the call.
  cairo_save(cr);
  // The clip to the box stops an unbounded or overflowing layout from painting beyond it.
  cairo_rectangle(cr, box.Left, box.Top, box.Width(), box.Height());
  cairo_clip(cr);
  const TAlphaColor c = style.Color;
  cairo_set_source_rgba(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0,
                        AlphaOf(c) / 255.0);
  // Whole-pixel origins keep hinted glyphs on the grid they were fitted to.
  cairo_move_to(cr, std::round(x), std::round(y));
  pango_cairo_show_layout(cr, layout_.get());
  cairo_restore(cr);
}

}  // namespace ui
