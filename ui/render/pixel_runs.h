#pragma once
/// Runs of pixels in one row, and the set operations a frame needs to decide
/// which pixels of a row to compute. Lists are sorted and disjoint.

#include <vector>

#include "ui/core/types.h"

namespace ui {

/// Pixels [Left, Right) of a row.
struct TRun {
  int Left = 0;
  int Right = 0;
  bool Empty() const { return Right <= Left; }
  bool operator==(const TRun&) const = default;
};

using TRunList = std::vector<TRun>;

/// Adds `run` after the last run of `list`, which it must not start before,
/// joining the two when they touch: a row rebuilt from pieces cut at area
/// edges still holds whole runs.
void AppendRun(TRunList& list, TRun run);
/// Adds `run` to `list`, merging it with runs it overlaps or touches.
void AddRun(TRunList& list, TRun run);
/// `out` = a ∪ b.
void UniteRuns(const TRunList& a, const TRunList& b, TRunList& out);
/// `out` = a ∩ b.
void IntersectRuns(const TRunList& a, const TRunList& b, TRunList& out);
/// `out` = a with `hole` taken out.
void SubtractRun(const TRunList& a, TRun hole, TRunList& out);
/// `out` = `run` with `hole` taken out: no run, one or two.
void SubtractRun(TRun run, TRun hole, TRunList& out);

/// Adds the runs of `added` to `rows`, row by row from `top` to `bottom`
/// (clamped to both); returns whether any row grew. `scratch` saves an
/// allocation per row.
bool UniteRows(std::vector<TRunList>& rows, const std::vector<TRunList>& added, int top, int bottom,
               TRunList& scratch);

/// Rows of runs, from row 0 down, as rectangles sorted by top then left,
/// rows with the same runs merged into bands (the order X calls YXBanded).
std::vector<TRect> BandedRectangles(const std::vector<TRunList>& rows);

}  // namespace ui
