#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ui/render/shape_mask.h"

namespace {

using ui::TRect;
using TSpan = ui::TRun;

/// A small ARGB32 image drawn from text: '.' clear, '#' opaque, digits a
/// faint alpha of digit * 16, one row per string.
class Picture {
 public:
  Picture(std::initializer_list<std::string> rows)
      : width_(static_cast<int>(rows.begin()->size())) {
    // Rows padded to an odd stride, as a caller's image may have.
    stride_ = width_ * 4 + 3;
    bytes_.assign(static_cast<std::size_t>(stride_) * rows.size(), 0);
    int y = 0;
    for (const std::string& row : rows) Fill(y++, row);
    height_ = y;
  }
  void Fill(int y, const std::string& row) {
    for (int x = 0; x < width_; ++x) {
      std::uint32_t alpha = 0;
      if (row[static_cast<std::size_t>(x)] == '#') alpha = 255;
      if (row[static_cast<std::size_t>(x)] >= '1' && row[static_cast<std::size_t>(x)] <= '9') {
        alpha = static_cast<std::uint32_t>(row[static_cast<std::size_t>(x)] - '0') * 16;
      }
      const std::uint32_t pixel = alpha << 24 | (alpha >> 1);  // premultiplied blue
      std::memcpy(&bytes_[static_cast<std::size_t>(y) * stride_ + x * 4u], &pixel, 4);
    }
  }
  const std::uint8_t* Pixels() const { return bytes_.data(); }
  int Stride() const { return stride_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_ = 0;
  int stride_;
  std::vector<std::uint8_t> bytes_;
};

ui::ShapeMask ScannedMask(const Picture& picture) {
  ui::ShapeMask mask(picture.Width(), picture.Height());
  mask.UpdateAll(picture.Pixels(), picture.Stride());
  return mask;
}

TEST(ShapeMask, CoversExactlyThePixelsThatAreNotClear) {
  const Picture picture{
      "..##..#",
      "1.....9",
      ".......",
  };
  const ui::ShapeMask mask = ScannedMask(picture);
  EXPECT_EQ(mask.Row(0), (std::vector<TSpan>{{2, 4}, {6, 7}}));
  EXPECT_EQ(mask.Row(1), (std::vector<TSpan>{{0, 1}, {6, 7}}));
  EXPECT_TRUE(mask.Row(2).empty());
}

TEST(ShapeMask, MergesRowsWithTheSameRunsIntoBandsSortedTopThenLeft) {
  const Picture picture{
      "..##....", "..##....", ".####.##", ".####.##", "........", "..##....",
  };
  const std::vector<TRect> expected{
      {2, 0, 2, 2},
      {1, 2, 4, 2},
      {6, 2, 2, 2},
      {2, 5, 2, 1},
  };
  EXPECT_EQ(ScannedMask(picture).Rectangles(), expected);
}

TEST(ShapeMask, AThresholdLeavesFaintPixelsOut) {
  const Picture picture{"13#4#9"};  // alphas 16, 48, 255, 64, 255, 144
  ui::ShapeMask mask(picture.Width(), picture.Height());
  mask.SetMinimumAlpha(64);
  mask.UpdateAll(picture.Pixels(), picture.Stride());
  EXPECT_EQ(mask.Row(0), (std::vector<TSpan>{{2, 6}}));
  // Back to "any alpha at all": the faint ones come back, and that is a change.
  mask.SetMinimumAlpha(1);
  EXPECT_TRUE(mask.UpdateAll(picture.Pixels(), picture.Stride()));
  EXPECT_EQ(mask.Row(0), (std::vector<TSpan>{{0, 6}}));
  // Alpha 0 can never count, or every clear pixel would take presses.
  mask.SetMinimumAlpha(0);
  EXPECT_EQ(mask.MinimumAlpha(), 1);
}

TEST(ShapeMask, RescansOnlyTheChangedAreasAndSaysWhetherTheOutlineMoved) {
  Picture picture{
      "..##..",
      "..##..",
      "..##..",
  };
  ui::ShapeMask mask = ScannedMask(picture);

  // New colour, same coverage: nothing to send.
  picture.Fill(1, "..##..");
  EXPECT_FALSE(mask.Update(picture.Pixels(), picture.Stride(), {{2, 1, 2, 1}}));

  // Rows 0 and 2 grow, but only row 2 is named as changed.
  picture.Fill(0, ".####.");
  picture.Fill(2, ".####.");
  EXPECT_TRUE(mask.Update(picture.Pixels(), picture.Stride(), {{1, 2, 4, 1}}));
  EXPECT_EQ(mask.Row(2), (std::vector<TSpan>{{1, 5}}));
  EXPECT_EQ(mask.Row(0), (std::vector<TSpan>{{2, 4}}));

  // Areas reaching past the image are clipped, empty ones ignored.
  EXPECT_FALSE(mask.Update(picture.Pixels(), picture.Stride(),
                           {{-5, 1, 100, 100}, {0, 0, 0, 5}, {0, 7, 3, 3}}));
  EXPECT_TRUE(mask.Update(picture.Pixels(), picture.Stride(), {{-5, -5, 100, 6}}));
  EXPECT_EQ(mask.Row(0), (std::vector<TSpan>{{1, 5}}));
}

// A frame names the pixels it changed; runs crossing an area's edge are cut
// there, joined again with what the rescan finds, and kept outside it.
TEST(ShapeMask, SplicesTheRescannedPixelsIntoTheRunsAroundThem) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::vector<TRect> areas;
    std::vector<TSpan> expected;
  };
  const Case cases[] = {
      {"a hole opens inside a run", "..####..", "..#..#..", {{3, 0, 2, 1}}, {{2, 3}, {5, 6}}},
      {"a gap closes between runs", "..#..#..", "..####..", {{3, 0, 2, 1}}, {{2, 6}}},
      {"a run shrinks from the left", "######..", "..####..", {{0, 0, 3, 1}}, {{2, 6}}},
      {"a run grows to the image's edge", "..####..", "..######", {{6, 0, 2, 1}}, {{2, 8}}},
      {"unnamed pixels keep their last scan", "..####..", ".######.", {{0, 0, 2, 1}}, {{1, 6}}},
      {"a run starts at the area's edge", "...###..", "...###..", {{0, 0, 3, 1}}, {{3, 6}}},
      {"two areas in one row",
       "########",
       "#.####.#",
       {{1, 0, 1, 1}, {6, 0, 1, 1}},
       {{0, 1}, {2, 6}, {7, 8}}},
      {"everything goes", "##..##..", "........", {{0, 0, 8, 1}}, {}},
  };
  for (const Case& c : cases) {
    Picture picture{c.before};
    ui::ShapeMask mask = ScannedMask(picture);
    const std::vector<TSpan> before = mask.Row(0);
    picture.Fill(0, c.after);
    EXPECT_EQ(mask.Update(picture.Pixels(), picture.Stride(), c.areas), c.expected != before)
        << c.what;
    EXPECT_EQ(mask.Row(0), c.expected) << c.what;
  }
}

// The runs of a row as the picture's text describes them, for comparison.
std::vector<TSpan> ExpectedRuns(const std::string& row, std::uint8_t minimumAlpha) {
  auto alphaOf = [](char c) -> int {
    if (c == '#') return 255;
    if (c >= '1' && c <= '9') return (c - '0') * 16;
    return 0;
  };
  std::vector<TSpan> runs;
  for (int x = 0; x < static_cast<int>(row.size()); ++x) {
    if (alphaOf(row[static_cast<std::size_t>(x)]) < minimumAlpha) continue;
    if (!runs.empty() && runs.back().Right == x) {
      ++runs.back().Right;
    } else {
      runs.push_back({x, x + 1});
    }
  }
  return runs;
}

// Long rows are scanned several pixels at a time; runs must still start and
// end on the exact pixel wherever they fall among those groups.
TEST(ShapeMask, FindsRunsExactlyInLongRowsAtAnyThreshold) {
  const std::string rows[] = {
      "...........................#",           "#...........................",
      "####################.#######",           ".###.#.##..####.....########3##..1#....4...",
      "1234567899876543211234567899876543210#", "..........................................",
  };
  for (const std::string& row : rows) {
    for (const std::uint8_t threshold : {1, 64, 255}) {
      const Picture picture{row};
      ui::ShapeMask mask(picture.Width(), 1);
      mask.SetMinimumAlpha(threshold);
      mask.UpdateAll(picture.Pixels(), picture.Stride());
      EXPECT_EQ(mask.Row(0), ExpectedRuns(row, threshold)) << row << " at " << int{threshold};
      // Rescanning a middle piece alone splices it back the same way.
      mask.Update(picture.Pixels(), picture.Stride(), {{3, 0, picture.Width() - 9, 1}});
      EXPECT_EQ(mask.Row(0), ExpectedRuns(row, threshold)) << row << " at " << int{threshold};
    }
  }
}

TEST(ShapeMask, IncludingAnotherMaskGrowsItOnlyWhereTheOtherReachesFurther) {
  const ui::ShapeMask first = ScannedMask(Picture{"##...##.", "##......", "........"});
  const ui::ShapeMask second = ScannedMask(Picture{".###..#.", "..##....", "#......."});
  ui::ShapeMask reach(8, 3);
  reach.CopyFrom(first);
  EXPECT_TRUE(reach.Include(second, 0, 2));
  EXPECT_EQ(reach.Row(0), (std::vector<TSpan>{{0, 4}, {5, 7}}));
  EXPECT_EQ(reach.Row(1), (std::vector<TSpan>{{0, 4}}));  // touching runs become one
  EXPECT_TRUE(reach.Row(2).empty());                      // outside the rows named
  EXPECT_FALSE(reach.Include(second, 0, 2));
  EXPECT_FALSE(reach.Include(first, -4, 10));
  EXPECT_TRUE(reach.Include(second, 2, 3));
  EXPECT_EQ(reach.Row(2), (std::vector<TSpan>{{0, 1}}));
}

TEST(ShapeMask, AnEmptyImageHasNoRectangles) {
  const Picture picture{"....", "...."};
  EXPECT_TRUE(ScannedMask(picture).Rectangles().empty());
  EXPECT_TRUE(ui::ShapeMask(0, 0).Rectangles().empty());
}

TEST(CoarsenRectangles, KeepsEveryDrawnPixelCoveredWhenThereAreTooMany) {
  const std::vector<TRect> bands{
      {0, 0, 1, 1}, {2, 0, 1, 1}, {4, 0, 1, 1},  // one band of three
      {1, 1, 1, 2}, {5, 1, 2, 2},                // one band of two
  };
  EXPECT_EQ(ui::CoarsenRectangles(bands, 5), bands);
  EXPECT_EQ(ui::CoarsenRectangles(bands, 4), (std::vector<TRect>{{0, 0, 5, 1}, {1, 1, 6, 2}}));
  EXPECT_EQ(ui::CoarsenRectangles(bands, 1), (std::vector<TRect>{{0, 0, 7, 3}}));
  EXPECT_TRUE(ui::CoarsenRectangles(bands, 0).empty());
}

}  // namespace
