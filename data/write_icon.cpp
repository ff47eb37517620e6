// Writes the program's icon as a PNG of the given size, for the desktop's
// icon theme; the same drawing the window hands to the taskbar.
//   cpu-gauge-icon SIZE FILE

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ui/render/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cpu-gauge-icon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  try {
    std::vector<std::uint32_t> pixels = ui::DrawAppIcon(size);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, size, size, size * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cpu-gauge-icon: %s: %s\n", argv[2], cairo_status_to_string(status));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cpu-gauge-icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
