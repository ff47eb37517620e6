#pragma once
// A form with the gauge's four elements and stored settings, drawn by a
// FormRenderer whenever the form paints, so tests can change properties the
// way the program does and read back the image.

#if __has_include(<cairo.h>)
#include <cairo.h>
#define RENDER_TEST_HAS_PNG 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"
#include "ui/render/form_renderer.h"
#include "ui/render/premultiplied.h"

namespace render_test {

inline constexpr float kDesignOffset = 0.0900621116161346f;

class GaugeForm : public ui::TCustomForm {
 public:
  explicit GaugeForm(ui::TApplication& application) : ui::TCustomForm(application) {
    SetClientSize(420, 420);
    Layout1 = Add<ui::TLayout>(*this);
    Layout1->SetAlign(ui::TAlignLayout::Client);

    Circle3 = Add<ui::TCircle>(*Layout1);
    Circle3->SetAlign(ui::TAlignLayout::Center);
    Circle3->SetSize(130, 130);
    Circle3->Fill.SetKind(ui::TBrushKind::Gradient);
    Circle3->Fill.Gradient.Style = ui::TGradientStyle::Radial;
    Circle3->Fill.Gradient.Points = {{0xA91DE0FF, 0}, {0x5DFFFFFF, kDesignOffset}};
    Circle3->Stroke.SetKind(ui::TBrushKind::None);

    Circle2 = Add<ui::TCircle>(*Layout1);
    Circle2->SetAlign(ui::TAlignLayout::Center);
    Circle2->SetSize(120, 120);
    Circle2->Fill.SetKind(ui::TBrushKind::None);
    Circle2->Stroke.SetColor(0xC7AEAEAE);

    Circle1 = Add<ui::TCircle>(*Layout1);
    Circle1->SetAlign(ui::TAlignLayout::Center);
    Circle1->SetSize(110, 110);
    Circle1->Fill.SetColor(0xFF1DE0FF);
    Circle1->Stroke.SetKind(ui::TBrushKind::None);

    Label1 = Add<ui::TLabel>(*Layout1);
    Label1->SetAlign(ui::TAlignLayout::Center);
    Label1->SetSize(96, 62);
    Label1->SetText("CPU");
    Label1->TextSettings.Font.Family = "Segoe UI Semilight";
    Label1->TextSettings.Font.Size = 13;
    Label1->TextSettings.HorzAlign = ui::TTextAlign::Center;
    Label1->TextSettings.WordWrap = false;
    Label1->StyledSettings = {ui::TStyledSetting::Style, ui::TStyledSetting::FontColor};
  }

  /// Paints whatever is marked, as the loop does at the end of a turn, and
  /// returns the rectangles the renderer reported changed.
  std::vector<ui::TRect> Frame() {
    changed_.clear();
    areas_.clear();
    PaintIfNeeded();
    return changed_;
  }
  /// The areas the last Frame() painted.
  const std::vector<ui::TRect>& Areas() const { return areas_; }

  ui::TPixel Pixel(int x, int y) const {
    const auto* row = renderer_.Pixels() + static_cast<std::ptrdiff_t>(y) * renderer_.Stride();
    return reinterpret_cast<const ui::TPixel*>(row)[x];
  }

  /// A copy of the whole image.
  std::vector<ui::TPixel> Image() const {
    std::vector<ui::TPixel> image;
    image.reserve(420 * 420);
    for (int y = 0; y < 420; ++y) {
      for (int x = 0; x < 420; ++x) image.push_back(Pixel(x, y));
    }
    return image;
  }

  ui::FormRenderer& Renderer() { return renderer_; }

  /// Writes the image to a PNG, for looking at it.
  void WritePng(const std::string& path) const {
#if RENDER_TEST_HAS_PNG
    cairo_surface_t* view =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(renderer_.Pixels()),
                                            CAIRO_FORMAT_ARGB32, 420, 420, renderer_.Stride());
    cairo_surface_write_to_png(view, path.c_str());
    cairo_surface_destroy(view);
#else
    (void)path;
#endif
  }

  ui::TLayout* Layout1 = nullptr;
  ui::TCircle* Circle3 = nullptr;
  ui::TCircle* Circle2 = nullptr;
  ui::TCircle* Circle1 = nullptr;
  ui::TLabel* Label1 = nullptr;

 protected:
  void PaintAreas(const std::vector<ui::TRect>& areas) override {
    areas_ = areas;
    changed_ = renderer_.Render(*this, areas);
  }

 private:
  template <typename T>
  static T* Add(ui::TFmxObject& parent) {
    return static_cast<T*>(&parent.AddObject(std::make_unique<T>()));
  }

  ui::FormRenderer renderer_{420, 420};
  std::vector<ui::TRect> changed_;
  std::vector<ui::TRect> areas_;
};

/// Everything a render test needs: the loop's clock, the application and the form, shown.
struct GaugeScene {
  GaugeScene() { form.Show(); }
  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  GaugeForm form{app};
};

/// The centre of a circle control's box as placed now.
inline ui::TPointF CentreOf(const ui::TControl& c) {
  const ui::TRectF r = c.AbsoluteRect();
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

/// The nearest and farthest points of pixel (x, y) from `centre`.
inline double NearestDistance(int x, int y, ui::TPointF centre) {
  const double dx = std::max({centre.X - (x + 1.0), 0.0, x - double{centre.X}});
  const double dy = std::max({centre.Y - (y + 1.0), 0.0, y - double{centre.Y}});
  return std::hypot(dx, dy);
}
inline double FarthestDistance(int x, int y, ui::TPointF centre) {
  const double dx = std::max(std::fabs(x - double{centre.X}), std::fabs(x + 1.0 - centre.X));
  const double dy = std::max(std::fabs(y - double{centre.Y}), std::fabs(y + 1.0 - centre.Y));
  return std::hypot(dx, dy);
}

inline bool Inside(const ui::TRect& r, int x, int y) {
  return x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height;
}

inline int Channel(ui::TPixel p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

/// The largest difference of any channel between two premultiplied pixels.
inline int ChannelDistance(ui::TPixel a, ui::TPixel b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24}) {
    worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  }
  return worst;
}

}  // namespace render_test
