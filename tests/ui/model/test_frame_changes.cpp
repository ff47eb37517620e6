// A form draws a frame when it shows something a person could tell from the
// last frame shown: any change at once, but a box that an animation moves a
// little each frame only once one of its edges has gone a quarter of a
// device pixel. What waits is drawn with the frame that shows it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/fake_clock.h"
#include "ui/core/rect_ops.h"
#include "ui/forms/application.h"
#include "ui/model/controls.h"
#include "ui/model/form_base.h"

namespace {

class PaintCountingForm final : public ui::TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  std::vector<std::vector<ui::TRect>> Painted;

 protected:
  void PaintAreas(const std::vector<ui::TRect>& areas) override { Painted.push_back(areas); }
};

class FrameChangesTest : public ::testing::Test {
 protected:
  FrameChangesTest() {
    form.SetClientSize(420, 420);
    box = static_cast<ui::TCircle*>(&form.AddObject(std::make_unique<ui::TCircle>()));
    box->SetPosition({100, 100});
    box->SetSize(130, 130);
    form.Show();
    form.PaintIfNeeded();
    form.Painted.clear();
  }

  /// One animation step that widens the box by `by`; whether a frame showed it.
  bool WidenedInAStep(float by) {
    {
      const ui::TCustomForm::TMotionStep step(&form, box);
      box->SetWidth(box->Width() + by);
    }
    const std::size_t before = form.Painted.size();
    form.PaintIfNeeded();
    return form.Painted.size() > before;
  }

  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  PaintCountingForm form{app};
  ui::TCircle* box = nullptr;
};

TEST_F(FrameChangesTest, AMoveWaitsUntilAnEdgeHasGoneAQuarterOfADevicePixel) {
  struct Case {
    double Scale;
    float Step;
    std::vector<bool> Shown;
  };
  const Case cases[] = {
      {1, 0.1f, {false, false, true, false, false, true}},
      {2, 0.1f, {false, true, false, true, false, true}},
      {3, 0.1f, {true, true, true, true, true, true}},
      {1, -0.3f, {true, true, true}},  // shrinking is moving too
      {0.5, 0.2f, {false, false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.Scale) + ", steps of " + std::to_string(c.Step));
    form.SetScale(c.Scale);
    form.PaintIfNeeded();
    std::vector<bool> shown;
    for (std::size_t i = 0; i < c.Shown.size(); ++i) shown.push_back(WidenedInAStep(c.Step));
    EXPECT_EQ(shown, c.Shown);
  }
}

TEST_F(FrameChangesTest, ACentredBoxMovesByHalfItsChangeOfSizeWhereverWholePixelsPutIt) {
  box->SetAlign(ui::TAlignLayout::Center);
  form.PaintIfNeeded();
  form.Painted.clear();
  // 130 wide, then 130.2: its left edge steps a whole pixel out as the
  // placement rounds, yet it grew by a tenth of a pixel each side.
  ASSERT_EQ(box->AbsoluteRect().Left, 145);
  EXPECT_FALSE(WidenedInAStep(0.2f));
  EXPECT_EQ(box->AbsoluteRect().Left, 144);
  EXPECT_FALSE(WidenedInAStep(0.2f));
  EXPECT_TRUE(WidenedInAStep(0.2f));
  form.SetScale(2);
  form.PaintIfNeeded();
  EXPECT_FALSE(WidenedInAStep(0.2f));
  EXPECT_TRUE(WidenedInAStep(0.2f));
}

TEST_F(FrameChangesTest, WhatAStepChangesBesideItsBoxAndEveryChangeOutsideOneShowAtOnce) {
  // A colour changed in a step: the box stayed, so it is no move.
  {
    const ui::TCustomForm::TMotionStep step(&form, box);
    box->Fill.SetColor(0xFF123456);
  }
  form.PaintIfNeeded();
  EXPECT_EQ(form.Painted.size(), 1u);
  // The smallest change of size outside a step.
  box->SetWidth(box->Width() + 0.01f);
  form.PaintIfNeeded();
  EXPECT_EQ(form.Painted.size(), 2u);
  // A box whose children realign by amounts of their own.
  auto& inner = static_cast<ui::TCircle&>(box->AddObject(std::make_unique<ui::TCircle>()));
  inner.SetSize(10, 10);
  inner.SetAlign(ui::TAlignLayout::Center);
  form.PaintIfNeeded();
  form.Painted.clear();
  EXPECT_TRUE(WidenedInAStep(0.01f));
}

TEST_F(FrameChangesTest, TheFrameThatShowsAMoveDrawsEveryAreaItsStepsMarked) {
  const ui::TRect first = ui::EnclosingRect(box->RedrawArea());
  EXPECT_FALSE(WidenedInAStep(0.1f));
  EXPECT_FALSE(WidenedInAStep(0.1f));
  EXPECT_TRUE(WidenedInAStep(0.1f));
  ASSERT_EQ(form.Painted.size(), 1u);
  EXPECT_EQ(form.Painted.front().size(), 6u) << "each step marks the old box and the new";
  EXPECT_EQ(form.Painted.front().front(), first);
  // Unseen, nothing waits; seen again, the whole client is drawn at once.
  EXPECT_FALSE(WidenedInAStep(0.1f));
  form.SetSeen(false);
  form.SetSeen(true);
  form.PaintIfNeeded();
  EXPECT_EQ(form.Painted.size(), 2u);
}

}  // namespace
