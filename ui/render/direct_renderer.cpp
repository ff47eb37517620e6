/*
 * Redraws a form the plain way: it refreshes the paint list, converts the areas to device pixels,
 * clears them, and paints every item whose bounds meet any area, clipped to all of the areas.
 */
#include "ui/render/direct_renderer.h"

namespace ui {

DirectRenderer::DirectRenderer(int width, int height)
    : image_(width, height), canvas_(image_.View()) {}

void DirectRenderer::Render(TCustomForm& form, const std::vector<TRect>& areas) {
  if (areas.empty()) return;
  paints_.Refresh(form, changes_, removed_, form.Scale());
  std::vector<TRect> deviceAreas;
  for (const TRect& area : areas) deviceAreas.push_back(DeviceRect(area, form.Scale()));
  DrawAreas(deviceAreas);
}

void DirectRenderer::DrawAreas(const std::vector<TRect>& areas) {
  canvas_.Clear(areas);
  canvas_.ClipTo(areas);
  for (const TPaintItem& item : paints_.Items()) {
    for (const TRect& area : areas) {
      const TRect& b = item.Bounds;
      // Once an item meets one area it is painted and the search stops, since the clip already
      // spans every area.
      if (b.X < area.X + area.Width && area.X < b.X + b.Width && b.Y < area.Y + area.Height &&
          area.Y < b.Y + b.Height) {
        painter_.Paint(canvas_, item);
        break;
      }
    }
  }
  // The clip is reset so that the canvas is left unclipped between renders.
  canvas_.ResetClip();
}

}  // namespace ui
