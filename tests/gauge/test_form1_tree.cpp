/*
 * Builds a TForm1 on a fake clock and checks three things: the object tree it creates, the
 * property values it holds once built, and that Timer1 is already armed. ChildNames lists each
 * node's direct children by Name, in the order Children() keeps them. Built constructs the clock,
 * the application and the form together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "gauge/unit1.h"
#include "support/fake_clock.h"
#include "ui/forms/application.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> ChildNames(const ui::TFmxObject& parent) {
  std::vector<std::string> names;
  for (const auto& child : parent.Children()) names.push_back(child->Name);
  return names;
}

// Members initialise in declaration order, so the clock must come before the application that
// reads it, and the application before the form that is built on it.
struct Built {
  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  TForm1 form{app};
};

TEST(Form1, TreeHoldsTheComponentsInPaintingOrder) {
  Built b;
  // Order matters here: the form's direct children, then Layout1's four circles and label, with
  // Circle3 listed first and Label1 last.
  EXPECT_EQ(ChildNames(b.form),
            (std::vector<std::string>{"Layout1", "Timer1", "PopupMenu1"}));
  EXPECT_EQ(ChildNames(*b.form.Layout1),
            (std::vector<std::string>{"Circle3", "Circle2", "Circle1", "Label1"}));
  EXPECT_EQ(ChildNames(*b.form.PopupMenu1), (std::vector<std::string>{"MenuItem1"}));
}

TEST(Form1, StoredSettingsAreInForce) {
  Built b;
  const TForm1& f = b.form;
  EXPECT_EQ(f.Caption, "Form1");
  EXPECT_EQ(f.ClientWidth(), 420);
  EXPECT_EQ(f.ClientHeight(), 420);
  EXPECT_TRUE(f.Transparency);
  EXPECT_EQ(f.FormStyle, ui::TFormStyle::StayOnTop);
  EXPECT_EQ(f.Position, ui::TFormPosition::ScreenCenter);
  // The form's fill colour has zero alpha.
  EXPECT_EQ(ui::AlphaOf(f.FillColor), 0);

  EXPECT_EQ(f.Circle3->Fill.Kind(), ui::TBrushKind::Gradient);
  ASSERT_EQ(f.Circle3->Fill.Gradient.Points.size(), 2u);
  EXPECT_EQ(f.Circle3->Fill.Gradient.Points[0].Color, 0xA91DE0FFu);
  EXPECT_EQ(f.Circle3->Fill.Gradient.Points[1].Color, 0x5DFFFFFFu);
  // The offset is compared exactly, so the stored float must match this literal bit for bit.
  EXPECT_EQ(f.Circle3->Fill.Gradient.Points[1].Offset, 0.0900621116161346f);
  EXPECT_EQ(f.Circle3->Stroke.Kind(), ui::TBrushKind::None);

  EXPECT_EQ(f.Circle2->Fill.Kind(), ui::TBrushKind::None);
  EXPECT_EQ(f.Circle2->Stroke.Kind(), ui::TBrushKind::Solid);
  EXPECT_EQ(f.Circle2->Stroke.Color(), 0xC7AEAEAEu);
  EXPECT_EQ(f.Circle2->Stroke.Thickness, 1);

  EXPECT_EQ(f.Circle1->Fill.Kind(), ui::TBrushKind::Solid);
  EXPECT_EQ(f.Circle1->Fill.Color(), 0xFF1DE0FFu);
  EXPECT_EQ(f.Circle1->Stroke.Kind(), ui::TBrushKind::None);
  // Only Circle1 carries the popup menu and a mouse-down handler; Circle2 has no menu.
  EXPECT_EQ(f.Circle1->PopupMenu, f.PopupMenu1);
  EXPECT_TRUE(f.Circle1->OnMouseDown);
  EXPECT_EQ(f.Circle2->PopupMenu, nullptr);

  EXPECT_EQ(f.Label1->Text(), "CPU");
  EXPECT_EQ(f.Label1->TextSettings.Font.Family, "Segoe UI Semilight");
  EXPECT_EQ(f.Label1->TextSettings.Font.Size, 13);
  EXPECT_FALSE(f.Label1->TextSettings.WordWrap);
  EXPECT_FALSE(f.Label1->HitTest);
  EXPECT_FALSE(f.Layout1->HitTest);

  EXPECT_EQ(f.MenuItem1->Text, "Exit");
  EXPECT_TRUE(f.MenuItem1->OnClick);
  EXPECT_EQ(f.Timer1->Interval(), 1050u);
}

TEST(Form1, Timer1IsArmedWhenBuiltAndFirstTicksAfter1050ms) {
  Built b;
  EXPECT_TRUE(b.form.Timer1->Armed());
  // No time has passed on the fake clock since construction, so the wait is the whole 1050 ms
  // interval.
  EXPECT_EQ(b.app.Timers().TimeUntilNext(), 1050ms);
}

}  // namespace
