/*
 * Tests layout, change marking, hit testing and property paths on a gauge of three centred circles
 * and a label inside a client-aligned layout on a 420 x 420 form. The Gauge fixture builds it,
 * shows the form and paints once, so each test starts with nothing marked.
 */
#include "ui/model/controls.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "ui/forms/application.h"
#include "ui/model/form_base.h"

namespace {

/// The gauge's arrangement: glow, ring, disc and text centred in a 420 x 420 layout.
struct Gauge {
  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  ui::TCustomForm form{app};
  ui::TLayout* layout;
  ui::TCircle* glow;
  ui::TCircle* ring;
  ui::TCircle* disc;
  ui::TLabel* label;

  Gauge() {
    form.SetClientSize(420, 420);
    layout = Add<ui::TLayout>(form, 0, 0, ui::TAlignLayout::Client);
    glow = Add<ui::TCircle>(*layout, 130, 130);
    ring = Add<ui::TCircle>(*layout, 120, 120);
    disc = Add<ui::TCircle>(*layout, 110, 110);
    label = Add<ui::TLabel>(*layout, 96, 62);
    form.Show();
    form.PaintIfNeeded();
  }

  template <typename T>
  T* Add(ui::TFmxObject& parent, float w, float h,
         ui::TAlignLayout align = ui::TAlignLayout::Center) {
    // The parent takes ownership, and the raw pointer is kept for the test; a width of 0 leaves
    // the size to the alignment.
    auto control = std::make_unique<T>();
    T* raw = control.get();
    parent.AddObject(std::move(control));
    raw->SetAlign(align);
    if (w > 0) raw->SetSize(w, h);
    return raw;
  }
};

TEST(Controls, CentredControlsUseTruncatedOffsets) {
  Gauge g;
  EXPECT_EQ(g.layout->AbsoluteRect(), (ui::TRectF{0, 0, 420, 420}));
  // A centred left edge is (420 - width) / 2: 145 for the 130 glow, and 162 and 179 for the 96 x
  // 62 label.
  EXPECT_EQ(g.glow->AbsoluteRect(), (ui::TRectF{145, 145, 275, 275}));
  EXPECT_EQ(g.label->AbsoluteRect(), (ui::TRectF{162, 179, 258, 241}));
  g.glow->SetSize(131, 131);
  EXPECT_EQ(g.glow->Left(), 144);
  g.glow->SetSize(130.5f, 130.5f);
  EXPECT_EQ(g.glow->Left(), 144) << "trunc(144.75)";
}

TEST(Controls, SizeChangeMarksOldAndNewAreaGrownByOnePixel) {
  Gauge g;
  g.glow->SetSize(140, 140);
  // Old rect 145..275 and new rect 140..280, each grown by one pixel on every side, written as x,
  // y, width, height.
  std::vector<ui::TRect> expected{{144, 144, 132, 132}, {139, 139, 142, 142}};
  EXPECT_EQ(g.form.DirtyAreas(), expected);
}

TEST(Controls, OnlyRealChangesMarkAreas) {
  Gauge g;
  g.glow->SetSize(130.0005f, 130.0005f);
    g.glow->Fill.SetColor(g.glow->Fill.Color());
  g.glow->Fill.Gradient.Points.push_back({0xFF000000, 0.5f});
  g.label->SetText(g.label->Text());
  EXPECT_TRUE(g.form.DirtyAreas().empty());
  g.disc->Fill.SetColor(0xA9FF1D1D);
  g.label->SetText("CPU\r\n");
  // The disc's rect at 155, size 110, grown by one; the label's rect is marked as it is.
  std::vector<ui::TRect> expected{{154, 154, 112, 112}, {162, 179, 96, 62}};
  EXPECT_EQ(g.form.DirtyAreas(), expected);
}

TEST(Controls, PressesGoToTheTopmostCircleUnderThePointer) {
  Gauge g;
  // The disc spans 155..265 and the ring 150..270, so y = 154 falls in the ring and 147 in the
  // glow, which starts at 145.
  EXPECT_EQ(g.form.ObjectAtPoint({210, 200}), g.disc) << "the label passes presses through";
  EXPECT_EQ(g.form.ObjectAtPoint({210, 154}), g.ring) << "between disc and ring";
  EXPECT_EQ(g.form.ObjectAtPoint({210, 147}), g.glow) << "outside the ring";
  EXPECT_EQ(g.form.ObjectAtPoint({210, 144}), nullptr) << "just outside the glow";
  EXPECT_EQ(g.form.ObjectAtPoint({5, 5}), nullptr) << "a corner";
  g.glow->SetSize(230, 230);
  EXPECT_EQ(g.form.ObjectAtPoint({210, 96}), g.glow) << "the glow's area follows its pulse";
  EXPECT_EQ(g.form.ObjectAtPoint({100, 100}), nullptr) << "inside the box, outside the ellipse";
  g.disc->SetSize(0, 0);
  EXPECT_EQ(g.form.ObjectAtPoint({210, 210}), g.ring) << "a circle of size 0 takes nothing";
}

TEST(Controls, PropertyPathsResolveOneStepAtATimeIgnoringCase) {
  Gauge g;
  auto path = ui::ResolvePropertyPath(*g.disc, "fill.COLOR");
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->Object->SetColorProperty(path->Name, 0xA91DFF54));
  EXPECT_EQ(g.disc->Fill.Color(), 0xA91DFF54u);
  EXPECT_FALSE(ui::ResolvePropertyPath(*g.disc, "Brush.Color").has_value());
  EXPECT_TRUE(g.glow->SetFloatProperty("Height", 140));
  EXPECT_EQ(g.glow->Height(), 140);
}

}  // namespace
