// Writes the program's icon as a PNG of the given size, for the desktop's
// icon theme; the same drawing the window hands to the taskbar. A FILE
// ending in .ico gets every size up to SIZE in one Windows icon instead.
//   cpu-gauge-icon SIZE FILE

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "gauge/app_icon.h"
#include "ui/render/premultiplied.h"

namespace {

void Put16(std::vector<char>& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: a 32-bit bottom-up DIB with straight alpha, then an
// all-clear AND mask (the alpha channel decides).
std::vector<char> IconImage(int size) {
  const std::vector<std::uint32_t> pixels = gauge::DrawAppIcon(size);
  const int maskStride = ((size + 31) / 32) * 4;
  std::vector<char> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(size * 2));  // the colour rows and the mask's
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      Put32(out, ui::Unpremultiplied(pixels[static_cast<std::size_t>(y) * size + x]));
    }
  }
  out.insert(out.end(), static_cast<std::size_t>(maskStride) * size, '\0');
  return out;
}

bool WriteIco(int largest, const char* path) {
  std::vector<int> sizes;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    if (size <= largest) sizes.push_back(size);
  }
  std::vector<std::vector<char>> images;
  for (int size : sizes) images.push_back(IconImage(size));
  std::vector<char> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, static_cast<unsigned>(sizes.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    out.push_back(static_cast<char>(sizes[i] & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<char>(sizes[i] & 0xFF));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cpu-gauge-icon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  try {
    const std::string path = argv[2];
    if (path.size() > 4 && path.substr(path.size() - 4) == ".ico") {
      if (WriteIco(size, argv[2])) return 0;
      std::fprintf(stderr, "cpu-gauge-icon: cannot write %s\n", argv[2]);
      return 1;
    }
    std::vector<std::uint32_t> pixels = gauge::DrawAppIcon(size);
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
