// Laying pixels over one another, and over an opaque picture as a
// compositor lays a window over the desktop: four at a time must give the
// bits one at a time gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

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

}  // namespace
