// The cheap renderer against two references: the straightforward drawing
// (clear the areas, draw each element clipped to them; same picture within
// the text engine's clip noise), and the literal redraw
// cycle (clear the marked areas, draw everything anew there), which it must
// match exactly after any sequence of changes.

#include <gtest/gtest.h>

#include <random>

#include "test_render_fixture.h"
#include "ui/render/direct_renderer.h"

namespace render_test {
namespace {

using ui::TPixel;

// A form that also draws each frame the straightforward way.
class TwinForm : public GaugeForm {
 public:
  using GaugeForm::GaugeForm;

  TPixel Direct(int x, int y) const {
    const auto* row = direct_.Pixels() + static_cast<std::ptrdiff_t>(y) * direct_.Stride();
    return reinterpret_cast<const TPixel*>(row)[x];
  }

 protected:
  void PaintAreas(const std::vector<ui::TRect>& areas) override {
    GaugeForm::PaintAreas(areas);
    direct_.Render(*this, areas);
  }

 private:
  ui::DirectRenderer direct_{420, 420};
};

struct StateCase {
  float size;
  float offset;
  ui::TAlphaColor disc;
  const char* text;
};

class RenderAgainstDirect : public testing::TestWithParam<StateCase> {};

// The overlay draws each element unclipped; glyph edges may round a few
// levels apart under a clip, and nothing else may differ.
TEST_P(RenderAgainstDirect, GivesTheSamePictureWithinEdgeNoise) {
  const StateCase c = GetParam();
  testing_support::FakeClock clock;
  ui::TApplication app(clock);
  TwinForm form(app);
  form.Show();
  form.Frame();
  form.Circle3->Fill.Gradient.Points[1].Offset = c.offset;
  form.Circle3->SetSize(c.size, c.size);
  form.Circle1->Fill.SetColor(c.disc);
  form.Label1->SetText(c.text);
  form.Frame();
  int worst = 0;
  int noisy = 0;
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 420; ++x) {
      const int d = ChannelDistance(form.Pixel(x, y), form.Direct(x, y));
      worst = std::max(worst, d);
      if (d > 1) ++noisy;
    }
  }
  EXPECT_LE(worst, 8);
  EXPECT_LT(noisy, 420 * 420 / 200);
}

INSTANTIATE_TEST_SUITE_P(
    States, RenderAgainstDirect,
    testing::Values(StateCase{130, kDesignOffset, 0xFF1DE0FF, "CPU"},
                    StateCase{230, 0.999f, 0xA9FF1D1D, "CPU\r\n3400.00 MHz\r\n100%"},
                    StateCase{130.37f, 0.1f, 0xA91DFF54, "CPU\r\n812.33 MHz\r\n17%"},
                    StateCase{131, 0.259f, 0xA9FF1D1D, "CPU\r\n3400.00 MHz\r\n26%"}));

// What the literal cycle gives: `previous` with every pixel of `areas`
// replaced by a complete drawing of the form as it stands.
std::vector<TPixel> ClearAndRedraw(std::vector<TPixel> previous, GaugeForm& form,
                                   const std::vector<ui::TRect>& areas) {
  ui::FormRenderer fresh(420, 420);
  fresh.Render(form, {{0, 0, 420, 420}});
  for (const ui::TRect& r : areas) {
    for (int y = r.Y; y < r.Y + r.Height; ++y) {
      const auto* row = reinterpret_cast<const TPixel*>(fresh.Pixels() + y * fresh.Stride());
      for (int x = r.X; x < r.X + r.Width; ++x) previous[y * 420 + x] = row[x];
    }
  }
  return previous;
}

// Random changes of every kind the gauge makes, plus some it never makes
// (visibility, a stray repaint, a gradient colour write) to shake the caches.
void RandomChange(GaugeForm& form, std::mt19937& random) {
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_real_distribution<float> unit(0, 1);
  switch (pick(random)) {
    case 0:
    case 1:
    case 2: {
      const float size = 110 + 125 * unit(random);
      form.Circle3->SetSize(size, size);
      break;
    }
    case 3:
      form.Circle3->Fill.Gradient.Points[1].Offset = unit(random);
      break;
    case 4: {
      const ui::TAlphaColor colours[] = {0xFF1DE0FF, 0xA91DFF54, 0xA9FF1D1D, 0x40102030};
      form.Circle1->Fill.SetColor(colours[random() % 4]);
      break;
    }
    case 5: {
      const char* texts[] = {"CPU", "CPU\r\n3400.00 MHz\r\n100%", "CPU\r\n1.00 MHz\r\n3%",
                             "CPU\r\nWWWWWWWWWWWWWWWWWWWW\r\n50%"};
      form.Label1->SetText(texts[random() % 4]);
      break;
    }
    case 6: {
      const int x = static_cast<int>(random() % 400);
      const int y = static_cast<int>(random() % 400);
      form.InvalidateRect({static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(x + 1 + random() % 120),
                           static_cast<float>(y + 1 + random() % 120)});
      break;
    }
    case 7:
      form.Circle2->Visible = !form.Circle2->Visible;
      break;
    case 8:
      form.Circle3->Fill.Gradient.Points[0].Color = random() % 2 ? 0xA91DE0FF : 0xFF804020;
      break;
    default: {
      // A pulse frame: both sides move a fraction of a pixel.
      const float size = form.Circle3->Width() + (unit(random) - 0.5f) * 0.6f;
      form.Circle3->SetSize(size, size);
      break;
    }
  }
}

// Each frame also checks what the window's shape relies on: every pixel
// whose alpha crossed the outline's threshold lies in the outline changes.
class RenderCycle : public testing::TestWithParam<int> {};

TEST_P(RenderCycle, AnySequenceOfFramesMatchesClearingAndRedrawingTheAreas) {
  const auto outlineAlpha = static_cast<std::uint8_t>(GetParam());
  GaugeScene scene;
  GaugeForm& form = scene.form;
  form.Renderer().SetOutlineAlpha(outlineAlpha);
  std::mt19937 random(20240611);
  std::vector<TPixel> expected(420 * 420, 0);
  auto inOutline = [&](TPixel p) { return (p >> 24) >= outlineAlpha; };
  for (int frame = 0; frame < 200; ++frame) {
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) RandomChange(form, random);
    const std::vector<TPixel> before = form.Image();
    const std::vector<ui::TRect> reported = form.Frame();
    const std::vector<ui::TRect> outlineChanges = form.Renderer().OutlineChanges();
    expected = ClearAndRedraw(std::move(expected), form, form.Areas());
    const std::vector<TPixel> after = form.Image();

    bool crossed = false;
    for (int y = 0; y < 420; ++y) {
      for (int x = 0; x < 420; ++x) {
        const std::size_t i = y * 420 + x;
        ASSERT_EQ(after[i], expected[i]) << "frame " << frame << " at " << x << "," << y;
        if (after[i] == before[i]) continue;
        ASSERT_TRUE(std::any_of(reported.begin(), reported.end(),
                                [&](const ui::TRect& r) { return Inside(r, x, y); }))
            << "frame " << frame << ": changed pixel " << x << "," << y << " not reported";
        if (inOutline(after[i]) == inOutline(before[i])) continue;
        crossed = true;
        ASSERT_TRUE(std::any_of(outlineChanges.begin(), outlineChanges.end(),
                                [&](const ui::TRect& r) { return Inside(r, x, y); }))
            << "frame " << frame << ": outline crossing at " << x << "," << y << " not reported";
      }
    }
    if (!form.Areas().empty()) {
      ASSERT_EQ(form.Renderer().OutlineChanged(), crossed) << "frame " << frame;
    }
  }
}

// 0: no outline is kept (under a compositor the shape follows the controls'
// reach), so nothing crosses; 1 and 64: the shape without a compositor, over
// the desktop's picture and without it.
INSTANTIATE_TEST_SUITE_P(OutlineAlphas, RenderCycle, testing::Values(0, 1, 64));

}  // namespace
}  // namespace render_test
