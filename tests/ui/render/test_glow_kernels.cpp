// The glow's inner loops four pixels at a time against one at a time: a
// pixel's colour must not depend on which lane or which run it falls in,
// or a frame that redraws part of a row would leave a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ui/render/glow_kernels.h"
#include "ui/render/kernel_widths.h"

namespace {

// A table whose neighbouring entries all differ, so that an index one off shows.
std::vector<ui::TPixel> DistinctTable() {
  std::vector<ui::TPixel> table(4097);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto level = static_cast<ui::TPixel>(i % 200);
    table[i] = 0xC8000000u | level << 16 | (199 - level) << 8 | static_cast<ui::TPixel>(i / 200);
  }
  return table;
}

TEST(SampleCovered, EveryRunStartAndLengthGivesThePixelsOneAtATimeGives) {
  const std::vector<ui::TPixel> table = DistinctTable();
  for (const float radius : {65.0f, 65.37f, 114.9f}) {
    const ui::TGlowScale colors{4096 / radius, 4096.5f, 4096, table.data()};
    for (const float dy : {0.5f, -0.13f, 40.87f, -radius + 1}) {
      const ui::TCoveredRow row{colors, -radius + 0.21f, dy * dy};
      std::vector<ui::TPixel> expected(240);
      ui::SampleCoveredOne(row, 0, 240, expected.data());
      for (int begin : {0, 1, 3, 7}) {
        for (int end : {begin, begin + 1, begin + 5, 233, 240}) {
          std::vector<ui::TPixel> got(240, 0xDEADBEEFu);
          ui::SampleCovered(row, begin, end, got.data());
          for (int k = begin; k < end; ++k) {
            ASSERT_EQ(got[k], expected[k]) << "radius " << radius << " dy " << dy << " pixel " << k;
          }
          if (end < 240) {
            EXPECT_EQ(got[end], 0xDEADBEEFu) << "wrote past the run's end";
          }
        }
      }
    }
  }
}

// Each wider loop the processor has, asked for by name, against one pixel at
// a time: runs starting at every remainder of eight and of every short
// length, on rows through the centre (the index held at the table's end),
// across the rim (held at 0) and near the top.
class SampleCoveredWidth : public testing::TestWithParam<ui::TKernelWidth> {};

TEST_P(SampleCoveredWidth, GivesThePixelsOneAtATimeGivesForEveryRunStartAndLength) {
  if (!ui::KernelsRun(GetParam())) GTEST_SKIP() << "this processor has no loop this wide";
  const std::vector<ui::TPixel> table = DistinctTable();
  struct Row {
    float Radius, FirstDx, Dy;
  };
  for (const Row& r : {Row{65.0f, -65.0f + 0.21f, 0.5f}, Row{114.9f, -100.0f, 0.0f},
                       Row{65.37f, -3.5f, -40.87f}, Row{114.9f, -114.4f, -113.9f}}) {
    const ui::TGlowScale colors{4096 / r.Radius, 4096.5f, 4096, table.data()};
    const ui::TCoveredRow row{colors, r.FirstDx, r.Dy * r.Dy};
    std::vector<ui::TPixel> one(240);
    ui::SampleCoveredOne(row, 0, 240, one.data());
    for (int begin = 0; begin <= 8; ++begin) {
      std::vector<int> ends(26);
      std::iota(ends.begin(), ends.end(), begin);
      ends.insert(ends.end(), {233, 239, 240});
      for (const int end : ends) {
        std::vector<ui::TPixel> expected(240, 0xDEADBEEFu);
        std::copy(one.begin() + begin, one.begin() + end, expected.begin() + begin);
        std::vector<ui::TPixel> got(240, 0xDEADBEEFu);
        ui::SampleCoveredAs(GetParam(), row, begin, end, got.data());
        ASSERT_EQ(got, expected) << "radius " << r.Radius << " dy " << r.Dy << " pixels " << begin
                                 << ".." << end;
      }
    }
  }
}

// Every row of a large glow off the pixel grid. A few of its 53,000 pixels
// lie so near a step of the table that rounding once where the other loops
// round twice, as a fused multiply-add does, picks the next colour.
TEST_P(SampleCoveredWidth, GivesEveryRowOfAGlowAsOnePixelAtATime) {
  if (!ui::KernelsRun(GetParam())) GTEST_SKIP() << "this processor has no loop this wide";
  const std::vector<ui::TPixel> table = DistinctTable();
  constexpr float kRadius = 115;
  constexpr float kCentre = 115.37f;
  const ui::TGlowScale colors{4096 / kRadius, 4096.5f, 4096, table.data()};
  for (int y = 0; y <= 230; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - kCentre;
    const ui::TCoveredRow row{colors, 0.5f - kCentre, dy * dy};
    std::vector<ui::TPixel> expected(230);
    std::vector<ui::TPixel> got(230);
    ui::SampleCoveredOne(row, 0, 230, expected.data());
    ui::SampleCoveredAs(GetParam(), row, 0, 230, got.data());
    ASSERT_EQ(got, expected) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, SampleCoveredWidth,
                         testing::Values(ui::TKernelWidth::Four, ui::TKernelWidth::Eight),
                         [](const testing::TestParamInfo<ui::TKernelWidth>& info) {
                           return "By" + std::to_string(static_cast<int>(info.param));
                         });

// The rim's cases: beyond the reach, wholly inside, partly covered at every
// angle, and the very centre of a glow too small to have an inside.
TEST(ShadeRim, FourAtATimeGivesTheBitsOfOneAtATimeForEveryCount) {
  const std::vector<ui::TPixel> table = DistinctTable();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(0, 6.2832f);
  std::uniform_real_distribution<float> off(-1.2f, 1.2f);
  for (const float radius : {0.3f, 65.0f, 114.63f}) {
    const float inner = radius - 0.70711f;
    const float outer = radius + 0.70711f;
    const ui::TRim rim{{4096 / radius, 4096.5f, 4096, table.data()}, radius, inner, outer * outer};
    std::vector<float> dx(1024);
    std::vector<float> dy(1024);
    for (std::size_t i = 0; i < dx.size(); ++i) {
      const float a = angle(random);
      const float d = std::max(radius + off(random), 0.0f);
      dx[i] = d * std::cos(a);
      dy[i] = d * std::sin(a);
    }
    dx[5] = dy[5] = 0;          // the centre
    dx[6] = radius, dy[6] = 0;  // on the rim, along an axis
    for (int count : {1, 2, 3, 4, 5, 63, 1024}) {
      std::vector<ui::TPixel> expected(static_cast<std::size_t>(count));
      std::vector<ui::TPixel> got(static_cast<std::size_t>(count) + 1, 0xDEADBEEFu);
      ui::ShadeRimOne(rim, dx.data(), dy.data(), count, expected.data());
      ui::ShadeRim(rim, dx.data(), dy.data(), count, got.data());
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(got[i], expected[i]) << "radius " << radius << " pixel " << i << " of " << count;
      }
      EXPECT_EQ(got[count], 0xDEADBEEFu) << "wrote past the end";
    }
  }
}

}  // namespace
