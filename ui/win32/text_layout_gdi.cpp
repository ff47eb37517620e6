// Label text through plain GDI: each line drawn white on black into a small
// DIB with grey-scale antialiasing, whose blue channel is then the text's
// coverage, and the label's ink laid over the picture with that coverage.
// GDI draws no alpha of its own, and colour (ClearType) fringes would be
// wrong on a see-through picture.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/render/premultiplied.h"
#include "ui/render/text_layout.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace {

using win32::BitmapHandle;
using win32::DcHandle;
using win32::FontHandle;
using win32::SelectedObject;

// Always gives at least one line: empty text is one empty line, and a carriage return before each
// newline is dropped. L"a\r\nb\n" gives "a", "b" and a final "".
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(L'\n', start);
    // With end at npos the count is npos, which takes the rest of the text.
    std::wstring line = text.substr(start, end == std::wstring::npos ? end : end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::wstring::npos) return lines;
    start = end + 1;
  }
}

// The face Windows itself writes its messages in: the sans-serif to fall back on.
std::wstring SystemSansSerif() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
      metrics.lfMessageFont.lfFaceName[0] != L'\0') {
    return metrics.lfMessageFont.lfFaceName;
  }
  // Used when the system gives no message font face.
  return L"MS Shell Dlg 2";
}

// Style.Size is rounded first: 12.4 asks for an em of 12 pixels.
FontHandle MakeFont(const TTextStyle& style, const std::wstring& face) {
  // A negative height asks for the em height in pixels, not the cell's.
  const int height = -static_cast<int>(std::lround(style.Size));
  return FontHandle(::CreateFontW(height, 0, 0, 0, style.Bold ? FW_BOLD : FW_NORMAL,
                                  style.Italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                  DEFAULT_PITCH | FF_SWISS, face.c_str()));
}

// Whether `dc`, with a font selected, draws in the face that was asked for:
// GDI silently maps a missing face to one of its own choosing.
bool DrawsFace(HDC dc, const std::wstring& face) {
  wchar_t selected[LF_FACESIZE] = {};
  ::GetTextFaceW(dc, LF_FACESIZE, selected);
  // The faces are compared ordinally, ignoring case.
  return ::CompareStringOrdinal(selected, -1, face.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Center, and any value not listed, falls through to DT_CENTER.
UINT HorizontalFormat(TTextAlign align) {
  switch (align) {
    case TTextAlign::Leading:
      return DT_LEFT;
    case TTextAlign::Trailing:
      return DT_RIGHT;
    case TTextAlign::Center:
      break;
  }
  return DT_CENTER;
}

// A null clip passes every point. Otherwise the point must lie in one of the rectangles, each
// half-open, so x == X + Width is outside.
bool InClip(const std::vector<TRect>* clip, int x, int y) {
  if (clip == nullptr) return true;
  return std::any_of(clip->begin(), clip->end(), [&](const TRect& r) {
    return x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height;
  });
}

}  // namespace

// One memory DC, shared by every layout of the engine, for measuring and drawing. Failing to make
// it throws with the system's reason. The fallback face is read once, here.
struct TextEngine::Impl {
  Impl() : Dc(::CreateCompatibleDC(nullptr)) {
    if (!Dc) throw win32::LastError("cannot make a drawing context for text");
  }
  DcHandle Dc;
  std::wstring Fallback = SystemSansSerif();
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}

TextEngine::~TextEngine() = default;

struct TextLayout::Impl {
  explicit Impl(const TextEngine& engine) : engine_(&engine.Platform()) {}

  void Relayout(const std::string& text, const TTextStyle& style, float boxWidth, float boxHeight);
  void Draw(const TImageView& target, int originX, int originY, const std::vector<TRect>* clip,
            const TRectF& box, const std::string& text, const TTextStyle& style) const;

  TextEngine::Impl* engine_;
  bool drawable_ = false;
  std::vector<std::wstring> lines_;
  FontHandle font_;
  int lineHeight_ = 0;
  bool ellipsized_ = false;
};

// State is reset before the size is checked, so a size that is not finite, not positive, or 10000
// and over leaves the lines split but nothing drawable. A face GDI silently swaps is dropped for
// the system's sans-serif; if even that font cannot be made, nothing draws. The box height is not
// used.
void TextLayout::Impl::Relayout(const std::string& text, const TTextStyle& style,
                                float boxWidth, float) {
  drawable_ = std::isfinite(style.Size) && style.Size > 0 && style.Size < 10000;
  lines_ = SplitLines(win32::Widened(text));
  font_.reset();
  ellipsized_ = false;
  if (!drawable_) return;
  HDC dc = engine_->Dc.get();
  const std::wstring face = win32::Widened(style.Family);
  font_ = MakeFont(style, face);
  if (font_) {
    // The font has to be selected for GetTextFaceW to report its face. The selection is undone at
    // the closing brace.
    SelectedObject selected(dc, font_.get());
    if (!DrawsFace(dc, face)) font_.reset();
  }
  if (!font_) font_ = MakeFont(style, engine_->Fallback);
  if (!font_) {
    drawable_ = false;
    return;
  }
  SelectedObject selected(dc, font_.get());
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // Every line, empty ones too, takes this same height.
  lineHeight_ = metrics.tmHeight;
  const bool trims = style.Trimming != TTextTrimming::None;
  for (const std::wstring& line : lines_) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    // Only width is checked: ellipsized_ is set when trimming is on and some line is wider than
    // the box.
    if (trims && static_cast<float>(extent.cx) > boxWidth) ellipsized_ = true;
  }
}

void TextLayout::Impl::Draw(const TImageView& target, int originX, int originY,
                            const std::vector<TRect>* clip, const TRectF& box,
                            const std::string& text, const TTextStyle& style) const {
  // Draws nothing for undrawable layouts, empty text, fully transparent ink, or a missing font.
  if (!drawable_ || text.empty() || AlphaOf(style.Color) == 0 || !font_) return;
  const int left = static_cast<int>(std::lround(box.Left));
  const int top = static_cast<int>(std::lround(box.Top));
  const int width = static_cast<int>(std::lround(box.Width()));
  const int height = static_cast<int>(std::lround(box.Height()));
  if (width <= 0 || height <= 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height gives a top-down DIB, so row y of the box is at coverage[y * width + x].
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = engine_->Dc.get();
  void* bits = nullptr;
  const BitmapHandle mask(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!mask || bits == nullptr) throw win32::LastError("cannot make the text's image");
  const auto* coverage = static_cast<const std::uint32_t*>(bits);
  {
    SelectedObject bitmap(dc, mask.get());
    SelectedObject font(dc, font_.get());
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    // The lines form one block, for example 3 lines of 16 pixels make 48, which is placed
    // vertically within the box height by VertAlign.
    const int blockHeight = lineHeight_ * static_cast<int>(lines_.size());
    const int blockTop = static_cast<int>(std::lround(
        AlignedStart(style.VertAlign, static_cast<float>(height), static_cast<float>(blockHeight))));
    // DT_NOPREFIX keeps & literal. Each line is drawn alone in its own rectangle of lineHeight_.
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | HorizontalFormat(style.HorzAlign);
    if (style.Trimming != TTextTrimming::None) format |= DT_END_ELLIPSIS;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const int lineTop = blockTop + lineHeight_ * static_cast<int>(i);
      RECT r{0, lineTop, width, lineTop + lineHeight_};
      std::wstring line = lines_[i];
      ::DrawTextW(dc, line.data(), static_cast<int>(line.size()), &r, format);
    }
    ::GdiFlush();
  }

  // The GdiFlush above makes GDI finish drawing into the DIB before its bits are read here.
  const TPixel ink = Premultiply(style.Color);
  for (int y = 0; y < height; ++y) {
    const int drawY = top + y;
    // Box coordinates are in drawing space; subtracting the origin gives target pixels. Rows and
    // columns outside the target are skipped, and the clip is tested in drawing space.
    const int targetY = drawY - originY;
    if (targetY < 0 || targetY >= target.Height) continue;
    TPixel* row = target.Row(targetY);
    for (int x = 0; x < width; ++x) {
      // White text makes all channels equal, so the low (blue) byte is the coverage from 0 to 255.
      // A level of 128 lays the ink at about half strength.
      const std::uint32_t level = coverage[static_cast<std::size_t>(y) * width + x] & 0xFF;
      if (level == 0) continue;
      const int drawX = left + x;
      const int targetX = drawX - originX;
      if (targetX < 0 || targetX >= target.Width || !InClip(clip, drawX, drawY)) continue;
      row[targetX] = Over(ScalePixel(ink, level), row[targetX]);
    }
  }
}

TextLayout::TextLayout(const TextEngine& engine) : impl_(std::make_unique<Impl>(engine)) {}

TextLayout::~TextLayout() = default;

// Lays out the stored text and style again for the stored box.
void TextLayout::Relayout() { impl_->Relayout(text_, style_, boxWidth_, boxHeight_); }

void TextLayout::DrawLaidOut(const TImageView& target, int originX, int originY,
                             const std::vector<TRect>* clip, const TRectF& box) const {
  impl_->Draw(target, originX, originY, clip, box, text_, style_);
}
// The moves are defaulted here, where Impl is a complete type.
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

// Counts the split lines even when the layout is not drawable.
int TextLayout::LineCount() const { return static_cast<int>(impl_->lines_.size()); }

bool TextLayout::Ellipsized() const { return impl_->ellipsized_; }


}  // namespace ui
