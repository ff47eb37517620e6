// Laying pixels over one another, and over an opaque picture as a
// compositor lays a window over the desktop: four at a time must give the
// bits one at a time gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ui/render/kernel_widths.h"
#include "ui/render/pixel_kernels.h"

namespace {

// A premultiplied pixel: no channel above its alpha.
ui::TPixel RandomPremultiplied(std::mt19937& random) {
  const std::uint32_t alpha = random() % 256;
  ui::TPixel p = alpha << 24;
  for (int shift : {0, 8, 16}) p |= (alpha == 0 ? 0 : random() % (alpha + 1)) << shift;
  return p;
}

TEST(LayOverOpaque, MatchesSourceOverPixelByPixelAndLeavesTheResultOpaque) {
  std::mt19937 random(7);
  for (int count : {0, 1, 3, 4, 5, 17, 64}) {
    std::vector<ui::TPixel> source(static_cast<std::size_t>(count));
    std::vector<ui::TPixel> under(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      source[static_cast<std::size_t>(i)] = RandomPremultiplied(random);
      under[static_cast<std::size_t>(i)] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    if (count > 0) source.front() = 0;  // clear: the desktop shows as it is
    std::vector<ui::TPixel> out(static_cast<std::size_t>(count));
    ui::LayOverOpaque(source.data(), under.data(), out.data(), count);
    for (int i = 0; i < count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_EQ(out[k], ui::Over(source[k], under[k])) << "pixel " << i << " of " << count;
      EXPECT_EQ(out[k] >> 24, 0xFFu);
    }
  }
}

TEST(LayOverOpaque, CopiesWithoutAPicture) {
  const std::vector<ui::TPixel> source = {0x80402010u, 0, 0xFF1DE0FFu, 0x5D5D5D5Du, 0x01010101u};
  std::vector<ui::TPixel> out(source.size());
  ui::LayOverOpaque(source.data(), nullptr, out.data(), static_cast<int>(source.size()));
  EXPECT_EQ(out, source);
}

// Every channel value under every alpha on top: the four-wide scaling must
// round each of the 65,536 products exactly as the one-pixel formula does.
TEST(StoreLaid, RoundsEveryChannelUnderEveryAlphaAsOnePixelAtATime) {
  std::vector<ui::TPixel> over(256);
  std::vector<ui::TPixel> under(256);
  std::vector<ui::TPixel> out(256);
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
    for (std::uint32_t x = 0; x < 256; ++x) {
      over[x] = (alpha << 24) | (std::min(x, alpha) * 0x010101u);
      under[x] = x * 0x01010101u;
    }
    std::fill(out.begin(), out.end(), 0);
    ui::StoreLaid(under.data(), over.data(), 0, 256, out.data(), 256, ui::kNoOutline);
    for (std::uint32_t x = 0; x < 256; ++x) {
      ASSERT_EQ(out[x], over[x] + ui::ScalePixel(under[x], 255 - alpha))
          << "alpha " << alpha << ", channel " << x;
    }
  }
}

// A run laid partly under a layer: the layer's part may start and end
// anywhere, and the report spans every pixel that changed in any part.
TEST(StoreLaid, LaysTheLayerOverItsPartAloneAndReportsEveryChange) {
  std::mt19937 random(11);
  constexpr int kCount = 13;
  std::vector<ui::TPixel> under(kCount);
  for (ui::TPixel& p : under) p = RandomPremultiplied(random);
  for (const auto& [begin, end] : {std::pair{0, 0}, {0, kCount}, {3, 9}, {5, 6}, {12, 13}}) {
    std::vector<ui::TPixel> over(static_cast<std::size_t>(end - begin));
    for (ui::TPixel& p : over) p = RandomPremultiplied(random);
    std::vector<ui::TPixel> expected = under;
    for (int i = begin; i < end; ++i) {
      expected[static_cast<std::size_t>(i)] =
          ui::Over(over[static_cast<std::size_t>(i - begin)], under[static_cast<std::size_t>(i)]);
    }
    for (const int changed : {1, 6, 11}) {
      std::vector<ui::TPixel> out = expected;
      out[static_cast<std::size_t>(changed)] ^= 0x01000000u;
      const ui::TRunChange c =
          ui::StoreLaid(under.data(), over.data(), begin, end, out.data(), kCount, ui::kNoOutline);
      EXPECT_EQ(out, expected) << "layer over " << begin << ".." << end;
      EXPECT_LE(c.First, changed);
      EXPECT_GE(c.Last, changed);
    }
    std::vector<ui::TPixel> out = expected;
    EXPECT_EQ(
        ui::StoreLaid(under.data(), over.data(), begin, end, out.data(), kCount, ui::kNoOutline)
            .First,
        -1);
  }
}

// Each wider loop the processor has, asked for by name, against one pixel at
// a time.
class StoreLaidWidth : public testing::TestWithParam<ui::TKernelWidth> {
 protected:
  void SetUp() override {
    if (!ui::KernelsRun(GetParam())) GTEST_SKIP() << "this processor has no loop this wide";
  }
};

std::array<int, 4> Fields(const ui::TRunChange& c) {
  return {c.First, c.Last, c.FirstCross, c.LastCross};
}

// Every channel under every alpha, in a layer that starts and ends off any
// multiple of eight and is no multiple of eight long.
TEST_P(StoreLaidWidth, RoundsEveryChannelUnderEveryAlphaAsOnePixelAtATime) {
  constexpr int kCount = 266;
  constexpr int kOverBegin = 3;
  constexpr int kOverEnd = 264;
  std::vector<ui::TPixel> over(kOverEnd - kOverBegin);
  std::vector<ui::TPixel> under(kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) under[i] = (i % 256) * 0x01010101u;
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
    for (std::uint32_t i = 0; i < over.size(); ++i) {
      over[i] = (alpha << 24) | (std::min(i % 256, alpha) * 0x010101u);
    }
    std::vector<ui::TPixel> expected(kCount);
    std::vector<ui::TPixel> got(kCount);
    ui::StoreLaidAs(ui::TKernelWidth::One, under.data(), over.data(), kOverBegin, kOverEnd,
                    expected.data(), kCount, 128);
    ui::StoreLaidAs(GetParam(), under.data(), over.data(), kOverBegin, kOverEnd, got.data(), kCount,
                    128);
    ASSERT_EQ(got, expected) << "alpha " << alpha;
  }
}

// A pixel whose alpha is often on either side of one of the outlines below.
ui::TPixel PixelNearOutlines(std::mt19937& random) {
  constexpr std::uint32_t kAlphas[] = {0, 0, 1, 2, 127, 128, 129, 254, 255, 255};
  const std::uint32_t pick = random() % 11;
  const std::uint32_t alpha = pick < 10 ? kAlphas[pick] : random() % 256;
  ui::TPixel p = alpha << 24;
  for (int shift : {0, 8, 16}) p |= random() % (alpha + 1) << shift;
  return p;
}

// Runs of every length up to a few eights and a long one, a layer starting
// and ending anywhere in them, few or many pixels changed, alphas on either
// side of each outline: each width stores the pixels one at a time stores
// and notes the same crossings. A change is reported with the rest of its
// group of four, and by the same groups at every width, so that what a
// frame presents again does not hang on the processor.
TEST_P(StoreLaidWidth, StoresAndReportsAsTheNarrowerWidths) {
  std::mt19937 random(5);
  struct Run {
    int Count, OverBegin, OverEnd;
  };
  const Run runs[] = {{0, 0, 0},   {1, 0, 1},   {7, 2, 7},   {8, 0, 8},
                      {9, 1, 8},   {15, 0, 0},  {17, 3, 14}, {26, 26, 26},
                      {31, 8, 29}, {45, 5, 40}, {70, 9, 61}, {259, 0, 259}};
  for (const Run& run : runs) {
    for (const std::uint8_t outline :
         {ui::kNoOutline, std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{255}}) {
      for (const int changedOneIn : {0, 40, 3, 1}) {
        const auto count = static_cast<std::size_t>(run.Count);
        std::vector<ui::TPixel> under(count);
        std::vector<ui::TPixel> over(static_cast<std::size_t>(run.OverEnd - run.OverBegin));
        for (ui::TPixel& p : under) p = PixelNearOutlines(random);
        for (ui::TPixel& p : over) p = PixelNearOutlines(random);
        auto storeAs = [&](ui::TKernelWidth width, std::vector<ui::TPixel>& out) {
          return ui::StoreLaidAs(width, under.data(), over.data(), run.OverBegin, run.OverEnd,
                                 out.data(), run.Count, outline);
        };
        std::vector<ui::TPixel> old(count);
        storeAs(ui::TKernelWidth::One, old);
        for (ui::TPixel& p : old) {
          if (changedOneIn != 0 && random() % changedOneIn == 0) p = PixelNearOutlines(random);
        }
        std::vector<ui::TPixel> expected = old;
        const ui::TRunChange one = storeAs(ui::TKernelWidth::One, expected);
        std::vector<ui::TPixel> got = old;
        const ui::TRunChange c = storeAs(GetParam(), got);

        const std::string where =
            "run of " + std::to_string(run.Count) + ", layer over " +
            std::to_string(run.OverBegin) + ".." + std::to_string(run.OverEnd) + ", outline " +
            std::to_string(outline) + ", changed one in " + std::to_string(changedOneIn);
        ASSERT_EQ(got, expected) << where;
        EXPECT_EQ(c.FirstCross, one.FirstCross) << where;
        EXPECT_EQ(c.LastCross, one.LastCross) << where;
        EXPECT_EQ(c.First < 0, one.First < 0) << where;
        EXPECT_TRUE(c.First <= one.First && c.First > one.First - 4) << where << ": " << c.First;
        EXPECT_TRUE(c.Last >= one.Last && c.Last < std::min(one.Last + 4, run.Count)) << where;
        if (GetParam() != ui::TKernelWidth::Four) {
          std::vector<ui::TPixel> byFour = old;
          EXPECT_EQ(Fields(c), Fields(storeAs(ui::TKernelWidth::Four, byFour))) << where;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, StoreLaidWidth,
                         testing::Values(ui::TKernelWidth::Four, ui::TKernelWidth::Eight),
                         [](const testing::TestParamInfo<ui::TKernelWidth>& info) {
                           return "By" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
