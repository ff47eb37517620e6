/*
 * Keeps the form's picture in a Cairo ARGB32 image surface sized at construction; Render flushes
 * and marks it dirty, then returns the requested areas as the changed ones.
 */
#include "ui/form_renderer.h"

#include <cairo.h>

namespace ui {

// A first, plain renderer: it clears the areas and draws nothing yet.
struct FormRenderer::Impl {
  cairo_surface_t* surface = nullptr;
};

FormRenderer::FormRenderer(int width, int height)
    : width_(width), height_(height), impl_(new Impl) {
  impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

FormRenderer::~FormRenderer() {
  cairo_surface_destroy(impl_->surface);
  delete impl_;
}

std::vector<TRect> FormRenderer::Render(TCustomForm&, const std::vector<TRect>& areas) {
  // Flushing completes Cairo's pending drawing before mark_dirty tells Cairo the surface memory
  // may have changed outside it.
  cairo_surface_flush(impl_->surface);
  cairo_surface_mark_dirty(impl_->surface);
  return areas;
}

const std::uint8_t* FormRenderer::Pixels() const {
  return cairo_image_surface_get_data(impl_->surface);
}

int FormRenderer::Stride() const { return cairo_image_surface_get_stride(impl_->surface); }

}  // namespace ui
