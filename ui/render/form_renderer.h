#pragma once
/// Draws a form's controls into its gauge image (ARGB32, premultiplied),
/// only inside the areas that were marked for redrawing.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/types.h"
#include "ui/model/form_base.h"

namespace ui {

class FormRenderer {
 public:
  FormRenderer(int width, int height);
  /// Draws into `pixels` (zero-filled, width * 4 bytes a row), which must
  /// outlive the renderer: memory the window system reads directly, so the
  /// picture is not held twice.
  FormRenderer(int width, int height, std::uint8_t* pixels);
  ~FormRenderer();
  FormRenderer(const FormRenderer&) = delete;
  FormRenderer& operator=(const FormRenderer&) = delete;

  /// Clears each area and draws every visible control that meets it, in
  /// painting order. Returns the rectangles whose pixels may have changed: a
  /// few rectangles covering every pixel that did change, often far less
  /// than the areas. Presenting only these keeps the screen equal to the image.
  std::vector<TRect> Render(TCustomForm& form, const std::vector<TRect>& areas);

  /// The alpha from which a pixel belongs to the outline of what is drawn
  /// (1 to 255; 1 unless set): the shape a window gives itself. kNoOutline
  /// when the window keeps none.
  void SetOutlineAlpha(std::uint8_t alpha);
  /// Whether the last Render moved a pixel across the outline's alpha, in
  /// or out: only then can the outline have changed.
  bool OutlineChanged() const;
  /// Rectangles holding every pixel the last Render moved across the
  /// outline's alpha: the only places the outline can have changed.
  std::vector<TRect> OutlineChanges() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Row-major pixels, native-endian 0xAARRGGBB premultiplied, Stride() bytes a row.
  const std::uint8_t* Pixels() const;
  int Stride() const;

 private:
  struct Impl;
  int width_;
  int height_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
