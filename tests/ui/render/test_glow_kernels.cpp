// The glow's inner loops four pixels at a time against one at a time: a
// pixel's colour must not depend on which lane or which run it falls in,
// or a frame that redraws part of a row would leave a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ui/render/glow_kernels.h"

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
