// The program's icon: the gauge at rest, drawn at each size the taskbar is
// offered, and handed by Form1 to its window.

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "gauge/app_icon.h"
#include "gauge/gauge_look.h"
#include "gauge/unit1.h"
#include "support/fake_clock.h"
#include "ui/forms/application.h"

namespace {

TEST(AppIcon, ShowsTheDiscInTheMiddleAndNothingInTheCorners) {
  for (int size : gauge::kAppIconSizes) {
    const std::vector<std::uint32_t> pixels = gauge::DrawAppIcon(size);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size) * size);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * size + x]; };
    // The disc is opaque, so its premultiplied pixel is its colour.
    EXPECT_EQ(at(size / 2, size / 2), gauge::look::kLowBandColor) << size;
    for (int corner : {0, size - 1}) {
      EXPECT_EQ(at(corner, 0), 0u) << size;
      EXPECT_EQ(at(corner, size - 1), 0u) << size;
    }
    // At the top edge the glow's rim shows, translucent.
    const std::uint32_t glowAlpha = at(size / 2, 0) >> 24;
    EXPECT_GT(glowAlpha, 0u) << size;
    EXPECT_LT(glowAlpha, 255u) << size;
  }
}

TEST(AppIcon, RefusesAnEmptySize) {
  for (int size : {0, -1}) EXPECT_THROW(gauge::DrawAppIcon(size), std::invalid_argument) << size;
}

TEST(AppIcon, Form1HandsItsWindowTheIconAtEverySize) {
  testing_support::FakeClock clock;
  ui::TApplication app{clock};
  TForm1 form{app};
  ASSERT_EQ(form.Icon.size(), std::size(gauge::kAppIconSizes));
  for (std::size_t i = 0; i < form.Icon.size(); ++i) {
    const int size = gauge::kAppIconSizes[i];
    EXPECT_EQ(form.Icon[i].Width, size);
    EXPECT_EQ(form.Icon[i].Height, size);
    EXPECT_EQ(form.Icon[i].Pixels, gauge::DrawAppIcon(size)) << size;
  }
}

}  // namespace
