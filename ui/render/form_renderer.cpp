#include "ui/render/form_renderer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ui/core/rect_ops.h"
#include "ui/render/changed_rects.h"
#include "ui/render/image.h"
#include "ui/render/overlay_layer.h"
#include "ui/render/paint_list.h"
#include "ui/render/pixel_kernels.h"
#include "ui/render/pixel_runs.h"
#include "ui/render/radial_glow.h"

// How a frame stays cheap. The picture is the glow (the bottom element, a
// radial-gradient circle) with everything else laid over it; that "overlay"
// is kept as a layer and redrawn only where one of its elements changed.
// The renderer keeps one promise about the image: outside `stale_`, every
// pixel equals the glow it last drew laid under the overlay as it stands.
// A frame then recomputes, inside the marked areas, only
//   - where the overlay was redrawn, and where the promise does not hold, and
//   - if the glow changed, where its old or new self reaches, minus the flat
//     centre both share (the same colour under the same overlay).
// Everything else in the areas already holds the pixel that clearing and
// drawing anew would give. Each computed pixel is compared with the one in
// the image, and only runs that really changed are reported.

namespace ui {
namespace {

TRect Clipped(const TRect& r, int width, int height) {
  return Intersection(r, {0, 0, width, height});
}

void AppendClipped(std::vector<TRect>& out, const TRect& r, int width, int height) {
  const TRect c = Clipped(r, width, height);
  if (!c.IsEmpty()) out.push_back(c);
}

// Adds `r` unless an area already holds it; drops areas it holds. An element
// changing in place marks the same box twice, and each area costs a redraw.
void AppendArea(std::vector<TRect>& out, const TRect& r, int width, int height) {
  const TRect c = Clipped(r, width, height);
  if (c.IsEmpty()) return;
  for (const TRect& held : out) {
    if (Contains(held, c)) return;
  }
  std::erase_if(out, [&](const TRect& held) { return Contains(c, held); });
  out.push_back(c);
}

void RowRuns(const std::vector<TRect>& rects, int y, TRunList& out) {
  out.clear();
  for (const TRect& r : rects) {
    if (y >= r.Y && y < r.Y + r.Height) AddRun(out, {r.X, r.X + r.Width});
  }
}

// The first row after `y` where one of `rects` starts or ends.
int NextEdge(const std::vector<TRect>& rects, int y) {
  int next = std::numeric_limits<int>::max();
  for (const TRect& r : rects) {
    if (r.Y > y) next = std::min(next, r.Y);
    if (r.Y + r.Height > y) next = std::min(next, r.Y + r.Height);
  }
  return next;
}

TRun Hull(TRun a, TRun b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.Left, b.Left), std::max(a.Right, b.Right)};
}

TRun Intersection(TRun a, TRun b) { return {std::max(a.Left, b.Left), std::min(a.Right, b.Right)}; }

TRun Clip(TRun run, int width) { return {std::max(run.Left, 0), std::min(run.Right, width)}; }

TGlowLook GlowLookOf(const TPaintItem& item) {
  const auto& look = std::get<TCircleLook>(item.Look);
  return {look.Circle, look.Stops, look.Opacity};
}

}  // namespace

struct FormRenderer::Impl {
  Impl(int width, int height, std::uint8_t* pixels);

  std::vector<TRect> Render(TCustomForm& form, const std::vector<TRect>& areas);

  void RedrawOverlay(bool glowNow);
  void ComputeRows(int top, int bottom, bool glowChanged);
  void ComposeRun(int y, TRun run, TRun glowReach);
  // Works out where the glow may change row y, and asks for that part of
  // its image and overlay lines.
  void LookAhead(int y);
  // The runs of row y where the glow may have changed a pixel.
  void GlowChanges(int y, TRun reachNow, TRunList& out) const;
  void TakeGlowChanges(int y, TRun reachNow);
  static constexpr int kPrefetchRows = 2;
  static constexpr int kAhead = kPrefetchRows + 1;
  bool Covered(const TRect& r);

  int width_;
  int height_;
  TImage image_;
  TPixel* pixels_;
  int stride_;

  PaintList paints_;
  std::vector<TItemChange> changes_;
  std::vector<TRect> removed_;
  OverlayLayer overlay_;

  // The glow drawn last and the glow of this frame; two slots so that a
  // frame's glow never copies a colour table.
  RadialGlow glows_[2];
  int shown_ = 0;
  bool shownHasGlow_ = false;
  TRect shownGlowBounds_;
  bool hasGlow_ = false;

  TRect stale_;
  ChangedRects changed_;
  ChangedRects crossed_;
  std::uint8_t outlineAlpha_ = 1;

  // Per-frame scratch, kept to avoid allocating in every frame.
  std::vector<TRect> dirty_;
  std::vector<TRect> overlayDirty_;
  std::vector<TRect> overlayMoved_;
  std::vector<TRect> forced_;
  std::vector<std::size_t> changedItems_;
  TRunList dirtyRow_;
  TRunList forcedRow_;
  TRunList glowRow_;
  TRunList wanted_;
  TRunList compute_;
  // The runs of the rows looked at ahead, by row modulo kAhead, each with
  // its row (-1: none), so that a row's runs are worked out once.
  std::array<TRunList, kAhead> aheadRuns_;
  std::array<int, kAhead> aheadRow_{};
  std::array<TPixel, RadialGlow::kMaxRun> glow_;

  RadialGlow& Shown() { return glows_[shown_]; }
  RadialGlow& Current() { return glows_[1 - shown_]; }
  const RadialGlow& Shown() const { return glows_[shown_]; }
  const RadialGlow& Current() const { return glows_[1 - shown_]; }
};

FormRenderer::Impl::Impl(int width, int height, std::uint8_t* pixels)
    : width_(width),
      height_(height),
      image_(width, height, pixels),
      pixels_(image_.View().Pixels),
      stride_(image_.View().Stride),
      overlay_(width, height) {}

std::vector<TRect> FormRenderer::Impl::Render(TCustomForm& form, const std::vector<TRect>& areas) {
  changed_.Clear();
  crossed_.Clear();
  dirty_.clear();
  const double scale = form.Scale();
  for (const TRect& r : areas) AppendClipped(dirty_, DeviceRect(r, scale), width_, height_);

  paints_.Refresh(form, changes_, removed_, scale);
  const auto& items = paints_.Items();
  hasGlow_ = !items.empty() && IsRadialGlow(items.front());
  if (hasGlow_) Current().Set(GlowLookOf(items.front()));
  const bool glowChanged =
      hasGlow_ != shownHasGlow_ || (hasGlow_ && !(Current().Look() == Shown().Look()));
  const TRect glowBounds = hasGlow_ ? items.front().Bounds : TRect{};

  RedrawOverlay(hasGlow_);

  // Pixels outside the areas that may now differ from glow-under-overlay.
  TRect staleNext = stale_;
  for (const TRect& r : overlayDirty_) staleNext = Bound(staleNext, r);
  if (glowChanged) {
    staleNext = Bound(staleNext, Clipped(Bound(shownGlowBounds_, glowBounds), width_, height_));
  }
  forced_ = overlayDirty_;
  if (!stale_.IsEmpty()) forced_.push_back(stale_);

  if (!dirty_.empty()) {
    int top = height_;
    int bottom = 0;
    for (const TRect& r : dirty_) {
      top = std::min(top, r.Y);
      bottom = std::max(bottom, r.Y + r.Height);
    }
    ComputeRows(top, bottom, glowChanged);
  }

  stale_ = staleNext.IsEmpty() || Covered(staleNext) ? TRect{} : staleNext;
  if (hasGlow_) shown_ = 1 - shown_;
  shownHasGlow_ = hasGlow_;
  shownGlowBounds_ = glowBounds;
  return changed_.Rectangles();
}

void FormRenderer::Impl::RedrawOverlay(bool glowNow) {
  const auto& items = paints_.Items();
  overlayDirty_.clear();
  changedItems_.clear();
  // A list that grew, shrank or lost its glow shifts every overlay element.
  bool all = !removed_.empty() || glowNow != shownHasGlow_;
  // The glow moving or changing colour is the glow's business, not the overlay's.
  auto overlays = [&](const TItemChange& c) {
    return !(glowNow && c.Index == 0 && c.Existed && c.WasRadialGlow && shownHasGlow_);
  };
  for (const TItemChange& c : changes_) {
    all = all || !c.Existed;
    if (overlays(c)) changedItems_.push_back(c.Index);
  }
  if (changedItems_.empty() && !all) return;
  overlayMoved_.clear();
  if (overlay_.Update(items, glowNow ? 1 : 0, changedItems_, all, overlayMoved_)) {
    // Elements changed places: everything they touched before and now.
    for (const TItemChange& c : changes_) {
      if (!overlays(c)) continue;
      if (c.Existed) AppendArea(overlayDirty_, c.Before, width_, height_);
      AppendArea(overlayDirty_, items[c.Index].Bounds, width_, height_);
    }
    for (const TRect& r : removed_) AppendArea(overlayDirty_, r, width_, height_);
  } else {
    // A label whose reading changed differs from its last drawing in a few
    // glyphs; only those are laid together and computed again.
    for (const TRect& r : overlayMoved_) AppendArea(overlayDirty_, r, width_, height_);
  }
  overlay_.Compose(overlayDirty_);
}

void FormRenderer::Impl::ComputeRows(int top, int bottom, bool glowChanged) {
  if (glowChanged) {
    aheadRow_.fill(-1);
    for (int y = top; y < top + kPrefetchRows; ++y) LookAhead(y);
  }
  // The runs of the marked and the forced areas change only where one of
  // their rectangles starts or ends; work them out once per such band.
  int bandEnd = top;
  for (int y = top; y < bottom; ++y) {
    if (y >= bandEnd) {
      RowRuns(dirty_, y, dirtyRow_);
      RowRuns(forced_, y, forcedRow_);
      bandEnd = std::min(NextEdge(dirty_, y), NextEdge(forced_, y));
    }
    if (dirtyRow_.empty()) continue;
    const TRun reachNow = hasGlow_ ? Current().CoveredRun(y) : TRun{};
    if (glowChanged) LookAhead(y + kPrefetchRows);
    glowRow_.clear();
    if (glowChanged) TakeGlowChanges(y, reachNow);
    if (forcedRow_.empty()) {
      IntersectRuns(dirtyRow_, glowRow_, compute_);
    } else {
      UniteRuns(forcedRow_, glowRow_, wanted_);
      IntersectRuns(dirtyRow_, wanted_, compute_);
    }
    for (const TRun& run : compute_) ComposeRun(y, run, reachNow);
  }
}

void FormRenderer::Impl::GlowChanges(int y, TRun reachNow, TRunList& out) const {
  out.clear();
  const RadialGlow& before = Shown();
  const TRun reach = shownHasGlow_ ? Hull(reachNow, before.CoveredRun(y)) : reachNow;
  if (reach.Empty()) return;
  TRun sameFlat;
  if (hasGlow_ && shownHasGlow_ && Current().FlatPixel() == before.FlatPixel()) {
    sameFlat = Intersection(Current().FlatRun(y), before.FlatRun(y));
  }
  SubtractRun(reach, sameFlat, out);
}

void FormRenderer::Impl::TakeGlowChanges(int y, TRun reachNow) {
  const auto slot = static_cast<std::size_t>(y % kAhead);
  if (aheadRow_[slot] == y) {
    std::swap(glowRow_, aheadRuns_[slot]);
    aheadRow_[slot] = -1;
  } else {
    GlowChanges(y, reachNow, glowRow_);
  }
}

void FormRenderer::Impl::LookAhead(int y) {
  if (y >= height_) return;
  const auto slot = static_cast<std::size_t>(y % kAhead);
  TRunList& runs = aheadRuns_[slot];
  GlowChanges(y, hasGlow_ ? Current().CoveredRun(y) : TRun{}, runs);
  aheadRow_[slot] = y;
#if defined(__GNUC__)
  // A frame after the loop's sleep finds the image and the overlay cold,
  // and a row of the glow starts too far from the last one for the
  // processor to guess it: ask for a coming row's lines while this one is
  // worked on. Only where the glow changes: at rest that is its rim, and
  // fetching the flat centre too would cost more than it saves.
  const TPixel* row = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
  const TRun overlay = Intersection(overlay_.Extent(y), overlay_.Stored(y));
  constexpr int kLine = 64 / sizeof(TPixel);
  // A run's first lines; along a longer run the processor's own fetching
  // follows the stream.
  constexpr int kStreamStart = 2;
  for (const TRun& wanted : runs) {
    const TRun run = Clip(wanted, width_);
    if (run.Empty()) continue;
    const int imageEnd = std::min(run.Right + kLine - 1, run.Left + kStreamStart * kLine);
    for (int x = run.Left; x < imageEnd; x += kLine) {
      __builtin_prefetch(row + std::min(x, run.Right - 1), 1);
    }
    const TRun overlaid = Intersection(overlay, run);
    if (overlaid.Empty()) continue;
    const int overlayEnd =
        std::min(overlaid.Right + kLine - 1, overlaid.Left + kStreamStart * kLine);
    for (int x = overlaid.Left; x < overlayEnd; x += kLine) {
      __builtin_prefetch(overlay_.At(std::min(x, overlaid.Right - 1), y), 0);
    }
  }
#endif
}

void FormRenderer::Impl::ComposeRun(int y, TRun run, TRun glowReach) {
  TPixel* out = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
  // The pieces of one run are reported as one: they lie side by side, and
  // fewer, longer runs are cheaper to gather into rectangles.
  TRun changed;
  TRun crossed;
  auto note = [&](int left, const TRunChange& c) {
    if (c.First >= 0) changed = Hull(changed, {left + c.First, left + c.Last + 1});
    if (c.FirstCross < 0) return;
    // The outline is scanned again only where these say, so crossings far
    // apart, such as the two rims of a large glow, are kept apart.
    const TRun cross{left + c.FirstCross, left + c.LastCross + 1};
    if (!crossed.Empty() && cross.Left > crossed.Right + ChangedRects::kGap) {
      crossed_.Add(y, crossed);
      crossed = cross;
    } else {
      crossed = Hull(crossed, cross);
    }
  };
  auto copy = [&](int left, const TPixel* source, int count) {
    note(left, CopyPixels(source, out + left, count, outlineAlpha_));
  };
  // Where the glow does not reach, the pixel is the overlay's own; clear
  // outside the part the overlay stores.
  const TRun stored = overlay_.Stored(y);
  auto copyOverlay = [&](int left, int right) {
    const int heldLeft = std::clamp(stored.Left, left, right);
    const int heldRight = std::clamp(stored.Right, heldLeft, right);
    if (left < heldLeft) copy(left, overlay_.ClearRow(), heldLeft - left);
    if (heldLeft < heldRight) copy(heldLeft, overlay_.At(heldLeft, y), heldRight - heldLeft);
    if (heldRight < right) copy(heldRight, overlay_.ClearRow(), right - heldRight);
  };

  TRun glowRun = Intersection(glowReach, run);
  if (glowRun.Empty()) glowRun = {run.Right, run.Right};
  if (run.Left < glowRun.Left) copyOverlay(run.Left, glowRun.Left);
  // Where the overlay is clear the glow is the pixel itself; compositing
  // there, most of a large glow, would only spend time.
  const TRun overlaid = overlay_.Extent(y);
  for (int left = glowRun.Left; left < glowRun.Right; left += RadialGlow::kMaxRun) {
    const TRun chunk{left, std::min(left + RadialGlow::kMaxRun, glowRun.Right)};
    Current().SampleRow(y, chunk, glow_.data());
    const int composeLeft = std::clamp(overlaid.Left, chunk.Left, chunk.Right);
    const int composeRight = std::clamp(overlaid.Right, composeLeft, chunk.Right);
    const TPixel* over = composeLeft < composeRight ? overlay_.At(composeLeft, y) : nullptr;
    note(chunk.Left,
         StoreLaid(glow_.data(), over, composeLeft - chunk.Left, composeRight - chunk.Left,
                   out + chunk.Left, chunk.Right - chunk.Left, outlineAlpha_));
  }
  if (glowRun.Right < run.Right) copyOverlay(glowRun.Right, run.Right);
  changed_.Add(y, changed);
  crossed_.Add(y, crossed);
}

bool FormRenderer::Impl::Covered(const TRect& r) {
  for (const TRect& d : dirty_) {
    if (Contains(d, r)) return true;
  }
  for (int y = r.Y; y < r.Y + r.Height; ++y) {
    RowRuns(dirty_, y, dirtyRow_);
    const bool rowCovered = std::any_of(dirtyRow_.begin(), dirtyRow_.end(), [&](const TRun& run) {
      return run.Left <= r.X && r.X + r.Width <= run.Right;
    });
    if (!rowCovered) return false;
  }
  return true;
}

FormRenderer::FormRenderer(int width, int height) : FormRenderer(width, height, nullptr) {}

FormRenderer::FormRenderer(int width, int height, std::uint8_t* pixels)
    : width_(width), height_(height), impl_(std::make_unique<Impl>(width, height, pixels)) {}

FormRenderer::~FormRenderer() = default;

std::vector<TRect> FormRenderer::Render(TCustomForm& form, const std::vector<TRect>& areas) {
  return impl_->Render(form, areas);
}

void FormRenderer::SetOutlineAlpha(std::uint8_t alpha) { impl_->outlineAlpha_ = alpha; }

bool FormRenderer::OutlineChanged() const { return !impl_->crossed_.Empty(); }

std::vector<TRect> FormRenderer::OutlineChanges() const { return impl_->crossed_.Rectangles(); }

const std::uint8_t* FormRenderer::Pixels() const {
  return reinterpret_cast<const std::uint8_t*>(impl_->pixels_);
}

int FormRenderer::Stride() const { return impl_->stride_ * 4; }

}  // namespace ui
