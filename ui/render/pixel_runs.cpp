/*
 * Keeps each row's pixels as sorted, disjoint half-open runs and applies set operations to them:
 * appending, merging, union, intersection and subtraction of one hole. UniteRows applies union
 * across rows and reports growth, and BandedRectangles turns the rows into rectangles.
 */
#include "ui/render/pixel_runs.h"

#include <algorithm>

namespace ui {

void AppendRun(TRunList& list, TRun run) {
  if (run.Empty()) return;
  // Touching counts as joining: appending [4,7) after [0,4) yields one run [0,7).
  if (!list.empty() && list.back().Right >= run.Left) {
    list.back().Right = std::max(list.back().Right, run.Right);
    return;
  }
  list.push_back(run);
}

void AddRun(TRunList& list, TRun run) {
  if (run.Empty()) return;
  // The comparator skips runs ending before the new run starts, so a run ending exactly at
  // run.Left is merged, not kept apart.
  auto it = std::lower_bound(list.begin(), list.end(), run,
                             [](const TRun& a, const TRun& b) { return a.Right < b.Left; });
  // `it` is the first run that ends at or after the new one starts.
  auto last = it;
  while (last != list.end() && last->Left <= run.Right) {
    run.Left = std::min(run.Left, last->Left);
    run.Right = std::max(run.Right, last->Right);
    ++last;
  }
  // Erasing the merged runs and inserting at the same iterator keeps the list sorted; for
  // {[0,2),[5,8)} adding [2,5) gives {[0,8)}.
  it = list.erase(it, last);
  list.insert(it, run);
}

void UniteRuns(const TRunList& a, const TRunList& b, TRunList& out) {
  out = a;
  for (const TRun& run : b) AddRun(out, run);
}

void IntersectRuns(const TRunList& a, const TRunList& b, TRunList& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const TRun common{std::max(a[i].Left, b[j].Left), std::min(a[i].Right, b[j].Right)};
    if (!common.Empty()) out.push_back(common);
    // Advancing whichever run ends first is safe because it can meet no later run of the other
    // list.
    if (a[i].Right < b[j].Right) {
      ++i;
    } else {
      ++j;
    }
  }
}

namespace {

void AppendWithout(TRun run, TRun hole, TRunList& out) {
  if (run.Empty()) return;
  if (hole.Empty() || run.Right <= hole.Left || hole.Right <= run.Left) {
    out.push_back(run);
    return;
  }
  if (run.Left < hole.Left) out.push_back({run.Left, hole.Left});
  if (hole.Right < run.Right) out.push_back({hole.Right, run.Right});
}

}  // namespace

void SubtractRun(const TRunList& a, TRun hole, TRunList& out) {
  out.clear();
  for (const TRun& run : a) AppendWithout(run, hole, out);
}

void SubtractRun(TRun run, TRun hole, TRunList& out) {
  out.clear();
  AppendWithout(run, hole, out);
}

bool UniteRows(std::vector<TRunList>& rows, const std::vector<TRunList>& added, int top, int bottom,
               TRunList& scratch) {
  const int height = static_cast<int>(std::min(rows.size(), added.size()));
  top = std::clamp(top, 0, height);
  bottom = std::clamp(bottom, top, height);
  bool grew = false;
  for (int y = top; y < bottom; ++y) {
    TRunList& stored = rows[static_cast<std::size_t>(y)];
    UniteRuns(stored, added[static_cast<std::size_t>(y)], scratch);
    // Union never removes pixels, so a changed row means it grew; the swap hands the old buffer
    // back as scratch for the next row.
    if (scratch == stored) continue;
    stored.swap(scratch);
    grew = true;
  }
  return grew;
}

std::vector<TRect> BandedRectangles(const std::vector<TRunList>& rows) {
  std::vector<TRect> rectangles;
  const int height = static_cast<int>(rows.size());
  int y = 0;
  while (y < height) {
    const TRunList& runs = rows[static_cast<std::size_t>(y)];
    int bandEnd = y + 1;
    while (bandEnd < height && rows[static_cast<std::size_t>(bandEnd)] == runs) ++bandEnd;
    for (const TRun& run : runs) {
      rectangles.push_back({run.Left, y, run.Right - run.Left, bandEnd - y});
    }
    y = bandEnd;
  }
  return rectangles;
}

}  // namespace ui
