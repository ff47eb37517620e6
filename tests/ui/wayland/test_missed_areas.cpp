// Each buffer, once it has taken up what it is told to, holds the whole
// present picture, however the frames' changes and the buffers' turns fall.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ui/wayland/missed_areas.h"

namespace {

using ui::TRect;
using ui::wayland::MissedAreas;

constexpr int kSize = 16;

using Picture = std::vector<std::uint32_t>;

void Paint(Picture& picture, const TRect& r, std::uint32_t value) {
  for (int y = r.Y; y < r.Y + r.Height; ++y)
    for (int x = r.X; x < r.X + r.Width; ++x) picture[static_cast<std::size_t>(y * kSize + x)] = value;
}

void CopyAreas(Picture& buffer, const Picture& picture, const std::vector<TRect>& areas) {
  for (const TRect& r : areas)
    for (int y = r.Y; y < r.Y + r.Height; ++y)
      for (int x = r.X; x < r.X + r.Width; ++x) {
        const auto i = static_cast<std::size_t>(y * kSize + x);
        buffer[i] = picture[i];
      }
}

TEST(MissedAreas, EveryBufferShownHoldsThePresentPictureWhateverTheTurns) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, kSize - 1);
  std::uniform_int_distribution<int> count(0, 20);  // past the point where areas are merged
  for (int buffers : {2, 3}) {
    Picture picture(kSize * kSize, 1);
    std::vector<Picture> shown(static_cast<std::size_t>(buffers), Picture(kSize * kSize, 0));
    MissedAreas missed(buffers, {0, 0, kSize, kSize});
    for (std::uint32_t frame = 2; frame < 400; ++frame) {
      std::vector<TRect> changed;
      for (int i = count(random); i > 0; --i) {
        const int x = coordinate(random);
        const int y = coordinate(random);
        const TRect r{x, y, 1 + coordinate(random) % (kSize - x), 1 + coordinate(random) % (kSize - y)};
        Paint(picture, r, frame);
        changed.push_back(r);
      }
      // The compositor may free the buffers in any order, and hold one long.
      const int buffer = coordinate(random) % buffers;
      auto& target = shown[static_cast<std::size_t>(buffer)];
      CopyAreas(target, picture, missed.Take(buffer, changed));
      ASSERT_EQ(target, picture) << buffers << " buffers, frame " << frame << ", buffer " << buffer;
    }
  }
}

TEST(MissedAreas, AFrameChangingNothingCopiesOnlyWhatTheBufferMissed) {
  MissedAreas missed(2, {0, 0, kSize, kSize});
  EXPECT_EQ(missed.Take(0, {}).size(), 1u);  // the whole picture, once
  EXPECT_EQ(missed.Take(1, {{2, 2, 3, 3}}).size(), 2u);
  EXPECT_EQ(missed.Take(0, {}), (std::vector<TRect>{{2, 2, 3, 3}}));
  EXPECT_TRUE(missed.Take(0, {}).empty());
}

}  // namespace
