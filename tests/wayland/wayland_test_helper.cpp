// Small Wayland clients that the real-window tests need and the stock tools
// lack, and reads of the screenshots that grim takes:
//   pointer            a virtual pointer on the seat, driven by one command a line on stdin:
//                        extent W H        the size of the compositor's space that moves are in
//                        move X Y          the pointer to the point X,Y of that space
//                        press B, release B
//                                          button B: 1 left, 2 middle, 3 right, as on X11
//                      it answers each line with "ok" once the compositor has handled it
//                      (so its events have gone out to the clients), or "error: ..."
//   catcher [RRGGBB]   a window filled with one colour (a grey by default) that prints
//                      "ready W H" each time the compositor has drawn it at a new size,
//                      and "press B X Y" and "release B X Y" for each button, at the pixel
//                      of its surface under the pointer
//   blank-cursor FILE  writes an X cursor file of one transparent pixel: a cursor theme
//                      of such files keeps the pointer out of the screenshots
//   pixel FILE X Y     the colour of one pixel of a binary PPM (grim -t ppm), as "R G B"
//   find-colour FILE RRGGBB
//   find-unlike FILE RRGGBB
//                      the smallest box around the pixels of that colour (or of any other),
//                      as "LEFT TOP RIGHT BOTTOM COUNT", edges included; exit 1 when none
//   against-stretch SMALL LARGE LEFT TOP RIGHT BOTTOM
//                      LARGE is SMALL's picture at a whole factor N more pixels a side;
//                      the box (SMALL's pixels, edges included) is left out of both. Prints
//                      "DOWN NEAREST LINEAR": the largest difference of a channel between
//                      LARGE averaged over each N x N block and SMALL; and how many of
//                      LARGE's pixels differ by more than 16 levels in a channel from SMALL
//                      stretched N times, by the nearest pixel and bilinearly
// The clients run until they are killed, their input ends, or the compositor goes.

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "wlr-virtual-pointer-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace {

[[noreturn]] void Die(const std::string& message, int code = 2) {
  std::fprintf(stderr, "wayland_test_helper: %s\n", message.c_str());
  std::exit(code);
}

std::optional<long> ParseNumber(const std::string& text, long low, long high) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

long NumberArg(const char* text, const char* what, long low, long high) {
  const auto value = ParseNumber(text, low, high);
  if (!value) Die(std::string("bad ") + what + ": '" + text + "'");
  return *value;
}

// An "RRGGBB" colour, as 0xRRGGBB.
uint32_t ColourArg(const char* text) {
  const std::string s(text);
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    Die("bad colour '" + s + "': expected RRGGBB");
  }
  return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
}

uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The globals a client here may bind; each is bound at the lowest version
// that has what it uses, so that no event it has no handler for is sent.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zwlr_virtual_pointer_manager_v1* pointer_manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* g = static_cast<Globals*>(data);
  const std::string id(interface);
  if (id == wl_compositor_interface.name && version >= 4) {
    g->compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (id == wl_shm_interface.name) {
    g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (id == wl_seat_interface.name && version >= 5 && !g->seat) {
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
  } else if (id == xdg_wm_base_interface.name) {
    g->wm_base =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (id == zwlr_virtual_pointer_manager_v1_interface.name) {
    g->pointer_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

wl_display* Connect(Globals* globals) {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) Die("cannot connect to the Wayland display (is WAYLAND_DISPLAY set?)");
  static wl_registry_listener listener{};
  listener.global = OnGlobal;
  listener.global_remove = OnGlobalRemove;
  wl_registry_add_listener(wl_display_get_registry(display), &listener, globals);
  if (wl_display_roundtrip(display) < 0) Die("the compositor closed the connection");
  return display;
}

// --- pointer -------------------------------------------------------------

uint32_t ButtonCode(long button) {
  switch (button) {
    case 1:
      return BTN_LEFT;
    case 2:
      return BTN_MIDDLE;
    case 3:
      return BTN_RIGHT;
    default:
      return 0;
  }
}

struct VirtualPointer {
  wl_display* display = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  long width = 0;
  long height = 0;

  // One command; an empty answer means it went to the compositor.
  std::string Run(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
    if (words.empty()) return "an empty command";
    const std::string& verb = words[0];
    if ((verb == "extent" || verb == "move") && words.size() == 3) {
      const auto x = ParseNumber(words[1], 0, 1 << 20);
      const auto y = ParseNumber(words[2], 0, 1 << 20);
      if (!x || !y) return "bad numbers in '" + line + "'";
      if (verb == "extent") {
        if (*x == 0 || *y == 0) return "an empty extent";
        width = *x;
        height = *y;
        return {};
      }
      if (width == 0) return "move before extent";
      if (*x >= width || *y >= height) {
        return "the point " + words[1] + "," + words[2] + " is outside " + std::to_string(width) +
               "x" + std::to_string(height);
      }
      zwlr_virtual_pointer_v1_motion_absolute(
          pointer, NowMs(), static_cast<uint32_t>(*x), static_cast<uint32_t>(*y),
          static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    } else if ((verb == "press" || verb == "release") && words.size() == 2) {
      const auto button = ParseNumber(words[1], 1, 3);
      if (!button) return "no button '" + words[1] + "': expected 1, 2 or 3";
      zwlr_virtual_pointer_v1_button(
          pointer, NowMs(), ButtonCode(*button),
          verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      return "unknown command '" + line + "'";
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    // The compositor answers the round trip after it has handled the
    // requests before it, and has by then sent the clients their events.
    if (wl_display_roundtrip(display) < 0) Die("the compositor closed the connection");
    return {};
  }
};

int RunPointer() {
  Globals globals;
  wl_display* display = Connect(&globals);
  if (!globals.pointer_manager) Die("the compositor offers no zwlr_virtual_pointer_manager_v1");
  if (!globals.seat) Die("the compositor offers no wl_seat");
  VirtualPointer vp{display, zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                                 globals.pointer_manager, globals.seat)};
  if (wl_display_roundtrip(display) < 0) Die("the compositor refused the virtual pointer");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("ready\n");

  std::string pending;
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    wl_display_flush(display);
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      Die("poll failed");
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (wl_display_dispatch(display) < 0) return 0;  // the compositor went
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[512];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        const std::string error = vp.Run(line);
        if (error.empty()) {
          std::printf("ok\n");
        } else {
          std::printf("error: %s\n", error.c_str());
        }
      }
    }
  }
  zwlr_virtual_pointer_v1_destroy(vp.pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}

// --- catcher -------------------------------------------------------------

struct Catcher {
  Globals globals;
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  wl_pointer* pointer = nullptr;
  uint32_t colour = 0x808080;
  int32_t next_width = 0;
  int32_t next_height = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool closed = false;
  double x = 0;
  double y = 0;

  // A buffer of the window's size in its one colour, handed to the
  // compositor, and destroyed once it lets go of it.
  void Paint() {
    const int32_t stride = width * 4;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const int fd = memfd_create("catcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) < 0) Die("no shared memory");
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) Die("cannot map shared memory");
    std::fill_n(static_cast<uint32_t*>(map), size / 4, 0xFF000000u | colour);
    munmap(map, size);
    wl_shm_pool* pool = wl_shm_create_pool(globals.shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    static wl_buffer_listener listener{};
    listener.release = [](void*, wl_buffer* released) { wl_buffer_destroy(released); };
    wl_buffer_add_listener(buffer, &listener, nullptr);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
  }
};

const char* ButtonName(uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return "1";
    case BTN_MIDDLE:
      return "2";
    case BTN_RIGHT:
      return "3";
    default:
      return nullptr;
  }
}

void OnPointerEnter(void* data, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
  auto* c = static_cast<Catcher*>(data);
  c->x = wl_fixed_to_double(x);
  c->y = wl_fixed_to_double(y);
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* c = static_cast<Catcher*>(data);
  c->x = wl_fixed_to_double(x);
  c->y = wl_fixed_to_double(y);
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
  const auto* c = static_cast<Catcher*>(data);
  const char* name = ButtonName(button);
  const std::string shown = name ? name : "code" + std::to_string(button);
  // The virtual pointer lands on whole pixels; the floor names the pixel
  // under the pointer either way.
  std::printf("%s %s %d %d\n", state == WL_POINTER_BUTTON_STATE_PRESSED ? "press" : "release",
              shown.c_str(), static_cast<int>(std::floor(c->x)),
              static_cast<int>(std::floor(c->y)));
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

void OnSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
  auto* c = static_cast<Catcher*>(data);
  const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (has_pointer && !c->pointer) {
    static wl_pointer_listener listener{};
    listener.enter = OnPointerEnter;
    listener.leave = OnPointerLeave;
    listener.motion = OnPointerMotion;
    listener.button = OnPointerButton;
    listener.axis = OnPointerAxis;
    listener.frame = OnPointerFrame;
    listener.axis_source = OnPointerAxisSource;
    listener.axis_stop = OnPointerAxisStop;
    listener.axis_discrete = OnPointerAxisDiscrete;
    c->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(c->pointer, &listener, c);
  } else if (!has_pointer && c->pointer) {
    wl_pointer_release(c->pointer);
    c->pointer = nullptr;
  }
}
void OnSeatName(void*, wl_seat*, const char*) {}

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* c = static_cast<Catcher*>(data);
  c->next_width = width;
  c->next_height = height;
}
void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<Catcher*>(data)->closed = true; }

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* c = static_cast<Catcher*>(data);
  wl_callback_destroy(callback);
  std::printf("ready %d %d\n", c->width, c->height);
}

void OnSurfaceConfigure(void* data, xdg_surface* xdg, uint32_t serial) {
  auto* c = static_cast<Catcher*>(data);
  xdg_surface_ack_configure(xdg, serial);
  // A size of 0 leaves it to the client; a tiling compositor gives one.
  const int32_t width = c->next_width > 0 ? c->next_width : 640;
  const int32_t height = c->next_height > 0 ? c->next_height : 480;
  if (width == c->width && height == c->height) {
    wl_surface_commit(c->surface);
    return;
  }
  c->width = width;
  c->height = height;
  c->Paint();
  // Each size is announced once the compositor has drawn it.
  static wl_callback_listener listener{};
  listener.done = OnFrameDone;
  wl_callback_add_listener(wl_surface_frame(c->surface), &listener, c);
  wl_surface_commit(c->surface);
}

int RunCatcher(int argc, char** argv) {
  Catcher c;
  if (argc > 2) Die("catcher takes at most a colour");
  if (argc == 2) c.colour = ColourArg(argv[1]);
  c.display = Connect(&c.globals);
  if (!c.globals.compositor || !c.globals.shm || !c.globals.wm_base || !c.globals.seat) {
    Die("the compositor lacks wl_compositor 4, wl_shm, xdg_wm_base or wl_seat 5");
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  static wl_seat_listener seat_listener{};
  seat_listener.capabilities = OnSeatCapabilities;
  seat_listener.name = OnSeatName;
  wl_seat_add_listener(c.globals.seat, &seat_listener, &c);
  static xdg_wm_base_listener base_listener{};
  base_listener.ping = OnPing;
  xdg_wm_base_add_listener(c.globals.wm_base, &base_listener, &c);

  c.surface = wl_compositor_create_surface(c.globals.compositor);
  xdg_surface* xdg = xdg_wm_base_get_xdg_surface(c.globals.wm_base, c.surface);
  static xdg_surface_listener surface_listener{};
  surface_listener.configure = OnSurfaceConfigure;
  xdg_surface_add_listener(xdg, &surface_listener, &c);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  static xdg_toplevel_listener toplevel_listener{};
  toplevel_listener.configure = OnToplevelConfigure;
  toplevel_listener.close = OnToplevelClose;
  xdg_toplevel_add_listener(toplevel, &toplevel_listener, &c);
  xdg_toplevel_set_title(toplevel, "catcher");
  xdg_toplevel_set_app_id(toplevel, "cpu-gauge-test-catcher");
  // No buffer yet: the first commit asks for the first configure.
  wl_surface_commit(c.surface);

  while (!c.closed && wl_display_dispatch(c.display) >= 0) {
  }
  wl_display_disconnect(c.display);
  return 0;
}

// --- screenshots ---------------------------------------------------------

struct Image {
  long width = 0;
  long height = 0;
  std::vector<unsigned char> rgb;

  uint32_t At(long x, long y) const {
    const size_t i = static_cast<size_t>((y * width + x) * 3);
    return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

// A binary PPM of 8-bit samples, as grim writes it.
Image ReadPpm(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Die(std::string("cannot read ") + path);
  auto word = [&]() {
    std::string w;
    for (int ch; (ch = in.get()) != EOF;) {
      if (ch == '#') {
        while ((ch = in.get()) != EOF && ch != '\n') {
        }
      } else if (std::isspace(ch)) {
        if (!w.empty()) return w;
      } else {
        w += static_cast<char>(ch);
      }
    }
    return w;
  };
  Image image;
  const std::string magic = word();
  const auto width = ParseNumber(word(), 1, 1 << 15);
  const auto height = ParseNumber(word(), 1, 1 << 15);
  const auto depth = ParseNumber(word(), 1, 65535);
  if (magic != "P6" || !width || !height || depth != 255) {
    Die(std::string(path) + " is not a binary PPM of 8-bit samples");
  }
  image.width = *width;
  image.height = *height;
  image.rgb.resize(static_cast<size_t>(image.width * image.height * 3));
  if (!in.read(reinterpret_cast<char*>(image.rgb.data()),
               static_cast<std::streamsize>(image.rgb.size()))) {
    Die(std::string(path) + " ends before its last pixel");
  }
  return image;
}

int RunPixel(int argc, char** argv) {
  if (argc != 4) Die("usage: pixel FILE X Y");
  const Image image = ReadPpm(argv[1]);
  const long x = NumberArg(argv[2], "x", 0, image.width - 1);
  const long y = NumberArg(argv[3], "y", 0, image.height - 1);
  const uint32_t c = image.At(x, y);
  std::printf("%u %u %u\n", c >> 16, (c >> 8) & 0xFF, c & 0xFF);
  return 0;
}

int RunFind(int argc, char** argv, bool like) {
  if (argc != 3) Die(std::string("usage: ") + argv[0] + " FILE RRGGBB");
  const Image image = ReadPpm(argv[1]);
  const uint32_t colour = ColourArg(argv[2]);
  long left = image.width, top = image.height, right = -1, bottom = -1, count = 0;
  for (long y = 0; y < image.height; ++y) {
    for (long x = 0; x < image.width; ++x) {
      if ((image.At(x, y) == colour) != like) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      ++count;
    }
  }
  if (count == 0) return 1;
  std::printf("%ld %ld %ld %ld %ld\n", left, top, right, bottom, count);
  return 0;
}

int Channel(uint32_t colour, int channel) {
  return static_cast<int>(colour >> (16 - 8 * channel) & 0xFF);
}

int RunAgainstStretch(int argc, char** argv) {
  if (argc != 7) Die("usage: against-stretch SMALL LARGE LEFT TOP RIGHT BOTTOM");
  const Image small = ReadPpm(argv[1]);
  const Image large = ReadPpm(argv[2]);
  const long n = large.width / small.width;
  if (n < 1 || large.width != small.width * n || large.height != small.height * n) {
    Die("the larger picture is not the smaller one's size times a whole factor");
  }
  const long boxLeft = NumberArg(argv[3], "left", 0, small.width - 1);
  const long boxTop = NumberArg(argv[4], "top", 0, small.height - 1);
  const long boxRight = NumberArg(argv[5], "right", boxLeft, small.width - 1);
  const long boxBottom = NumberArg(argv[6], "bottom", boxTop, small.height - 1);
  const auto outside = [&](long x, long y) {
    return x < boxLeft || x > boxRight || y < boxTop || y > boxBottom;
  };
  constexpr int kLevels = 16;
  int down = 0;
  for (long y = 0; y < small.height; ++y) {
    for (long x = 0; x < small.width; ++x) {
      if (!outside(x, y)) continue;
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (long dy = 0; dy < n; ++dy) {
          for (long dx = 0; dx < n; ++dx) sum += Channel(large.At(x * n + dx, y * n + dy), c);
        }
        const long mean = (sum + n * n / 2) / (n * n);
        down = std::max(down, static_cast<int>(std::labs(mean - Channel(small.At(x, y), c))));
      }
    }
  }
  long nearest = 0, linear = 0;
  const auto clamp = [](double v, long last) {
    return std::clamp(v, 0.0, static_cast<double>(last));
  };
  for (long y = 0; y < large.height; ++y) {
    for (long x = 0; x < large.width; ++x) {
      if (!outside(x / n, y / n)) continue;
      // Pixel centres over pixel centres, as a compositor's filter takes them.
      const double sx = clamp((x + 0.5) / n - 0.5, small.width - 1);
      const double sy = clamp((y + 0.5) / n - 0.5, small.height - 1);
      const auto x0 = static_cast<long>(sx), y0 = static_cast<long>(sy);
      const long x1 = std::min(x0 + 1, small.width - 1), y1 = std::min(y0 + 1, small.height - 1);
      const double fx = sx - x0, fy = sy - y0;
      bool nearestDiffers = false, linearDiffers = false;
      for (int c = 0; c < 3; ++c) {
        const int actual = Channel(large.At(x, y), c);
        nearestDiffers |= std::abs(actual - Channel(small.At(x / n, y / n), c)) > kLevels;
        const double blended =
            (1 - fy) *
                ((1 - fx) * Channel(small.At(x0, y0), c) + fx * Channel(small.At(x1, y0), c)) +
            fy * ((1 - fx) * Channel(small.At(x0, y1), c) + fx * Channel(small.At(x1, y1), c));
        linearDiffers |= std::abs(actual - blended) > kLevels;
      }
      nearest += nearestDiffers ? 1 : 0;
      linear += linearDiffers ? 1 : 0;
    }
  }
  std::printf("%d %ld %ld\n", down, nearest, linear);
  return 0;
}

// The X cursor file format: a header, a table of contents and one image
// chunk, in little-endian 32-bit words.
int RunBlankCursor(int argc, char** argv) {
  if (argc != 2) Die("usage: blank-cursor FILE");
  constexpr uint32_t kImage = 0xfffd0002;
  constexpr uint32_t kNominalSize = 24;
  const uint32_t words[] = {
      0x72756358, 16,           0x10000,      1,  // "Xcur", header size, version, one entry
      kImage,     kNominalSize, 28,               // the entry: an image, at byte 28
      36,         kImage,       kNominalSize, 1, 1, 1, 0, 0, 0,  // 1 x 1, hot spot 0,0, no delay
      0,                                                         // one transparent pixel
  };
  std::string bytes;
  for (const uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift & 0xFF);
  }
  std::ofstream out(argv[1], std::ios::binary);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    Die(std::string("cannot write ") + argv[1]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "pointer" && argc == 2) return RunPointer();
  if (command == "catcher") return RunCatcher(argc - 1, argv + 1);
  if (command == "pixel") return RunPixel(argc - 1, argv + 1);
  if (command == "find-colour") return RunFind(argc - 1, argv + 1, true);
  if (command == "find-unlike") return RunFind(argc - 1, argv + 1, false);
  if (command == "blank-cursor") return RunBlankCursor(argc - 1, argv + 1);
  if (command == "against-stretch") return RunAgainstStretch(argc - 1, argv + 1);
  Die("usage: wayland_test_helper pointer | catcher [RRGGBB] | pixel FILE X Y |"
      " find-colour FILE RRGGBB | find-unlike FILE RRGGBB | blank-cursor FILE |"
      " against-stretch SMALL LARGE LEFT TOP RIGHT BOTTOM");
}
