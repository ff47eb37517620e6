// What the gauge's glow costs the desktop when it is drawn the plain way: one
// 420 x 420 ARGB window, managed and undecorated like the gauge, whose glow
// pulses about (210, 210) from 130 px to the stop size and back in legs of
// 0.2 s. Every 10 ms it clears the box of the glow's largest size, grown by a
// pixel, draws the glow with cairo into a shared-memory image and puts that box
// with one request. Its input region, the disc of the largest size, is set once.
// Runs until TERM, INT or the window manager's close.
//   reference_glow [--full | --stop SIZE | --floor FRAMES]
// SIZE is 132 by default (the gauge at rest, load 2 %), 230 with --full.
// With --floor it draws no glow: FRAMES times a second it changes a 4 x 4 box
// at the centre and puts that box alone. That is the least any window can
// make the server and the compositor do for a frame, so the desktop's cost
// of a gauge at that many frames a second can be held against it.

#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/plain_schedule.h"
#include "gauge/gauge_look.h"

namespace {

constexpr int kWindowSize = 420;
constexpr double kCentre = 210.0;
constexpr double kRestSize = gauge::look::kGlowRestSize;
constexpr double kRestStopSize = 132.0;
constexpr double kFullStopSize = 230.0;
constexpr double kLegSeconds = 0.2;
constexpr long kFrameNs = 10'000'000;
constexpr int kFloorBoxSize = 4;
// Two translucent, premultiplied colours the floor's box takes in turn.
constexpr std::uint32_t kFloorColours[2] = {0x80402010u, 0x80104020u};
constexpr char kTitle[] = "reference glow";
// The glow's gradient points, as straight-alpha ARGB.
constexpr std::uint32_t kRimColour = gauge::look::kGlowRimColor;
constexpr std::uint32_t kInnerColour = gauge::look::kGlowInnerColor;

template <typename T, auto Release>
struct Releaser {
  void operator()(T* handle) const { Release(handle); }
};
using Connection = std::unique_ptr<xcb_connection_t, Releaser<xcb_connection_t, xcb_disconnect>>;
using Surface = std::unique_ptr<cairo_surface_t, Releaser<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Releaser<cairo_t, cairo_destroy>>;
using Pattern = std::unique_ptr<cairo_pattern_t, Releaser<cairo_pattern_t, cairo_pattern_destroy>>;
template <typename T>
using Reply = std::unique_ptr<T, Releaser<void, std::free>>;

// WM_NORMAL_HINTS as the ICCCM lays it out, and the flags that say which fields count.
struct SizeHints {
  std::uint32_t Flags;
  std::int32_t X, Y, Width, Height, MinWidth, MinHeight, MaxWidth, MaxHeight;
  std::int32_t WidthIncrement, HeightIncrement, MinAspect[2], MaxAspect[2];
  std::int32_t BaseWidth, BaseHeight;
  std::uint32_t WinGravity;
};
constexpr std::uint32_t kUserPosition = 1u << 0;
constexpr std::uint32_t kMinSize = 1u << 4;
constexpr std::uint32_t kMaxSize = 1u << 5;
constexpr std::uint32_t kWinGravity = 1u << 9;

struct Box {
  int X, Y, Width, Height;
};

/// The pixels a disc of `size` about the centre touches in part, grown by `grow` on each side.
Box DiscBox(double size, int grow) {
  const int left = static_cast<int>(std::floor(kCentre - size / 2)) - grow;
  const int right = static_cast<int>(std::ceil(kCentre + size / 2)) + grow;
  return {left, left, right - left, right - left};
}

/// The gauge's rim depth for a load: a tenth of the radius when low, nearly all of it when high.
double GlowOffset(double load) { return load <= 15 ? 0.1 : load / 100 - 0.001; }

/// The glow's size `seconds` after the pulse began: 130 to `stop` and back, linear legs.
double PulseSize(double seconds, double stop) {
  const double phase = std::fmod(seconds, 2 * kLegSeconds) / kLegSeconds;
  const double progress = phase < 1 ? phase : 2 - phase;
  return kRestSize + (stop - kRestSize) * progress;
}

void AddStop(cairo_pattern_t* pattern, double offset, std::uint32_t argb) {
  const auto channel = [argb](int shift) { return ((argb >> shift) & 0xFF) / 255.0; };
  cairo_pattern_add_color_stop_rgba(pattern, offset, channel(16), channel(8), channel(0),
                                    channel(24));
}

/// The glow's fill on a unit circle: cairo counts from the centre out, the gauge from the rim in.
Pattern GlowPattern(double offset) {
  Pattern pattern(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
  AddStop(pattern.get(), 0, kInnerColour);
  AddStop(pattern.get(), 1 - offset, kInnerColour);
  AddStop(pattern.get(), 1, kRimColour);
  if (cairo_pattern_status(pattern.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo could not make the glow's gradient");
  }
  return pattern;
}

/// One row a rectangle: the pixels the disc of `size` about the centre touches.
std::vector<xcb_rectangle_t> DiscRows(double size) {
  const double radius = size / 2;
  std::vector<xcb_rectangle_t> rows;
  const Box box = DiscBox(size, 0);
  for (int y = box.Y; y < box.Y + box.Height; ++y) {
    // The row's point nearest the centre decides how wide the disc is there.
    const double dy = y + 1 <= kCentre ? kCentre - (y + 1) : y >= kCentre ? y - kCentre : 0;
    if (dy >= radius) continue;
    const double halfWidth = std::sqrt(radius * radius - dy * dy);
    const int left = static_cast<int>(std::floor(kCentre - halfWidth));
    const int right = static_cast<int>(std::ceil(kCentre + halfWidth));
    rows.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(right - left), 1});
  }
  return rows;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
  if (!reply) throw std::runtime_error(std::string("the X server gave no atom ") + name);
  return reply->atom;
}

void Check(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what) {
  Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
  if (error) {
    throw std::runtime_error(std::string("the X server refused to ") + what + " (error " +
                             std::to_string(error->error_code) + ")");
  }
}

xcb_visualid_t ArgbVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
          v.data->green_mask == 0x00FF00 && v.data->blue_mask == 0x0000FF) {
        return v.data->visual_id;
      }
    }
  }
  throw std::runtime_error("the X display offers no 32-bit ARGB visual");
}

/// The image the server reads from: a segment it makes and hands over as a file.
class SharedImage {
 public:
  SharedImage(xcb_connection_t* c, std::size_t size) : c_(c), size_(size) {
    const std::uint32_t segment = xcb_generate_id(c_);
    Reply<xcb_shm_create_segment_reply_t> reply(xcb_shm_create_segment_reply(
        c_, xcb_shm_create_segment(c_, segment, static_cast<std::uint32_t>(size_), 0), nullptr));
    if (!reply || reply->nfd != 1) {
      throw std::runtime_error("the X server made no shared-memory segment");
    }
    const int fd = xcb_shm_create_segment_reply_fds(c_, reply.get())[0];
    void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) {
      xcb_shm_detach(c_, segment);
      throw std::runtime_error("the shared-memory segment cannot be mapped");
    }
    segment_ = segment;
    pixels_ = static_cast<unsigned char*>(memory);
  }
  ~SharedImage() {
    if (pixels_ != nullptr) munmap(pixels_, size_);
    xcb_shm_detach(c_, segment_);
  }
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  unsigned char* Pixels() const { return pixels_; }
  std::uint32_t Segment() const { return segment_; }

 private:
  xcb_connection_t* c_;
  std::size_t size_;
  std::uint32_t segment_ = 0;
  unsigned char* pixels_ = nullptr;
};

void RequireExtension(xcb_connection_t* c, xcb_extension_t* extension, const char* name) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, extension);
  if (data == nullptr || !data->present) {
    throw std::runtime_error(std::string("the X server lacks the ") + name + " extension");
  }
}

Connection Connect() {
  Connection connection(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(connection.get())) {
    throw std::runtime_error("cannot open the X display");
  }
  xcb_connection_t* c = connection.get();
  const bool serverLittle = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  if (serverLittle != (std::endian::native == std::endian::little)) {
    throw std::runtime_error("the X server's byte order differs from ours; shared images need it");
  }
  RequireExtension(c, &xcb_shm_id, "MIT-SHM");
  RequireExtension(c, &xcb_shape_id, "SHAPE");
  return connection;
}

// What the program draws, as its command line chose.
struct Options {
  double StopSize = kRestStopSize;
  // Frames a second of the floor's box; 0 to draw the glow.
  double FloorFrames = 0;
};

class ReferenceGlow {
 public:
  explicit ReferenceGlow(double stopSize)
      : connection_(Connect()),
        c_(connection_.get()),
        screen_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data),
        stopSize_(stopSize),
        box_(DiscBox(stopSize, 1)),
        image_(c_, static_cast<std::size_t>(kWindowSize) * kWindowSize * 4),
        glow_(GlowPattern(GlowOffset(stopSize - kRestSize))) {
    CreateWindow();
    Describe();
    const std::vector<xcb_rectangle_t> rows = DiscRows(stopSize_);
    xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_YX_BANDED,
                         window_, 0, 0, static_cast<std::uint32_t>(rows.size()), rows.data());
    gc_ = xcb_generate_id(c_);
    Check(c_, xcb_create_gc_checked(c_, gc_, window_, 0, nullptr), "make a graphics context");
    surface_.reset(cairo_image_surface_create_for_data(
        image_.Pixels(), CAIRO_FORMAT_ARGB32, kWindowSize, kWindowSize,
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kWindowSize)));
    cairo_.reset(cairo_create(surface_.get()));
    if (cairo_status(cairo_.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("cairo could not draw into the shared image");
    }
    xcb_map_window(c_, window_);
    xcb_flush(c_);
  }

  ~ReferenceGlow() {
    cairo_.reset();
    surface_.reset();
    if (gc_ != 0) xcb_free_gc(c_, gc_);
    if (window_ != 0) xcb_destroy_window(c_, window_);
    if (colormap_ != 0) xcb_free_colormap(c_, colormap_);
    xcb_flush(c_);
  }

  void Run() {
    RunFrames(kFrameNs, [this](double seconds) {
      DrawGlow(PulseSize(seconds, stopSize_));
      return box_;
    });
  }

  void RunFloor(double framesASecond) {
    const auto frameNs = static_cast<long>(plain::kNanosecondsPerSecond / framesASecond);
    unsigned frames = 0;
    RunFrames(frameNs, [this, &frames](double) { return DrawFloorBox(frames++ % 2); });
  }

 private:
  // Draws a frame for the seconds since the start with `draw`, which returns
  // the box it changed, and puts that box, every `frameNs`.
  template <typename Draw>
  void RunFrames(long frameNs, Draw draw) {
    const timespec start = plain::Now();
    timespec frame = start;
    while (HandleEvents()) {
      const Box changed = draw(plain::SecondsBetween(start, frame));
      Put(wholeWindowDue_ ? Box{0, 0, kWindowSize, kWindowSize} : changed);
      wholeWindowDue_ = false;
      xcb_flush(c_);
      frame = plain::Later(frame, frameNs);
      // Frames missed while the machine was busy are skipped, not made up in a burst.
      const timespec now = plain::Now();
      if (plain::SecondsBetween(frame, now) > frameNs / 1e9) frame = plain::Later(now, frameNs);
      if (!plain::SleepUntil(frame)) break;
    }
  }

  Box DrawFloorBox(unsigned colour) {
    constexpr int kCorner = static_cast<int>(kCentre) - kFloorBoxSize / 2;
    for (int y = kCorner; y < kCorner + kFloorBoxSize; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(image_.Pixels()) + y * kWindowSize;
      std::fill(row + kCorner, row + kCorner + kFloorBoxSize, kFloorColours[colour]);
    }
    return {kCorner, kCorner, kFloorBoxSize, kFloorBoxSize};
  }

  void CreateWindow() {
    colormap_ = xcb_generate_id(c_);
    const xcb_visualid_t visual = ArgbVisual(*screen_);
    Check(
        c_,
        xcb_create_colormap_checked(c_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen_->root, visual),
        "make a colormap");
    const std::uint32_t mask =
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                    colormap_};
    window_ = xcb_generate_id(c_);
    const auto x = static_cast<std::int16_t>((screen_->width_in_pixels - kWindowSize) / 2);
    const auto y = static_cast<std::int16_t>((screen_->height_in_pixels - kWindowSize) / 2);
    const xcb_void_cookie_t cookie =
        xcb_create_window_checked(c_, 32, window_, screen_->root, x, y, kWindowSize, kWindowSize, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, mask, values);
    try {
      Check(c_, cookie, "create the window");
    } catch (...) {
      window_ = 0;
      throw;
    }
  }

  void SetProperty(xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t count,
                   const void* data) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, type, format, count, data);
  }

  /// Managed like the gauge: a normal window in the top band, with no frame and a fixed size.
  void Describe() {
    SetProperty(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof(kTitle) - 1, kTitle);
    SetProperty(Atom(c_, "_NET_WM_NAME"), Atom(c_, "UTF8_STRING"), 8, sizeof(kTitle) - 1, kTitle);
    const char wmClass[] = "reference_glow\0ReferenceGlow";
    SetProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(wmClass), wmClass);
    // A position of our own choosing and a size that never changes.
    SizeHints hints{};
    hints.Flags = kUserPosition | kMinSize | kMaxSize | kWinGravity;
    hints.X = (screen_->width_in_pixels - kWindowSize) / 2;
    hints.Y = (screen_->height_in_pixels - kWindowSize) / 2;
    hints.MinWidth = hints.MaxWidth = kWindowSize;
    hints.MinHeight = hints.MaxHeight = kWindowSize;
    hints.WinGravity = XCB_GRAVITY_NORTH_WEST;
    SetProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, sizeof(hints) / 4, &hints);
    const xcb_atom_t normal = Atom(c_, "_NET_WM_WINDOW_TYPE_NORMAL");
    SetProperty(Atom(c_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &normal);
    const xcb_atom_t above = Atom(c_, "_NET_WM_STATE_ABOVE");
    SetProperty(Atom(c_, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &above);
    // _MOTIF_WM_HINTS: flags (decorations given), functions, decorations (none), input, status.
    const std::uint32_t motif[5] = {1u << 1, 0, 0, 0, 0};
    const xcb_atom_t motifAtom = Atom(c_, "_MOTIF_WM_HINTS");
    SetProperty(motifAtom, motifAtom, 32, 5, motif);
    deleteWindow_ = Atom(c_, "WM_DELETE_WINDOW");
    SetProperty(Atom(c_, "WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1, &deleteWindow_);
  }

  /// Reads what the server sent; false once the window is to close or the display is gone.
  bool HandleEvents() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c_)) {
      Reply<xcb_generic_event_t> event(raw);
      const int type = event->response_type & 0x7F;
      if (type == XCB_EXPOSE) wholeWindowDue_ = true;
      if (type == XCB_CLIENT_MESSAGE &&
          reinterpret_cast<xcb_client_message_event_t*>(raw)->data.data32[0] == deleteWindow_) {
        return false;
      }
    }
    if (xcb_connection_has_error(c_)) {
      throw std::runtime_error("the connection to the X display was lost");
    }
    return true;
  }

  void DrawGlow(double size) {
    cairo_t* cr = cairo_.get();
    cairo_save(cr);
    cairo_rectangle(cr, box_.X, box_.Y, box_.Width, box_.Height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, kCentre, kCentre);
    cairo_scale(cr, size / 2, size / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, glow_.get());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_flush(surface_.get());
  }

  void Put(const Box& box) {
    xcb_shm_put_image(c_, window_, gc_, kWindowSize, kWindowSize, static_cast<std::uint16_t>(box.X),
                      static_cast<std::uint16_t>(box.Y), static_cast<std::uint16_t>(box.Width),
                      static_cast<std::uint16_t>(box.Height), static_cast<std::int16_t>(box.X),
                      static_cast<std::int16_t>(box.Y), 32, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      image_.Segment(), 0);
  }

  Connection connection_;
  xcb_connection_t* c_;
  const xcb_screen_t* screen_;
  double stopSize_;
  Box box_;
  SharedImage image_;
  Pattern glow_;
  Surface surface_;
  Context cairo_;
  xcb_colormap_t colormap_ = 0;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
  bool wholeWindowDue_ = true;
};

// A number the whole of `text` spells, within [low, high].
bool NumberIn(const char* text, double low, double high, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= low && out <= high;
}

constexpr double kMostFloorFrames = 1000;

std::optional<Options> OptionsFrom(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  Options options;
  if (argc == 1) return options;
  if (argc == 2 && option == "--full") {
    options.StopSize = kFullStopSize;
    return options;
  }
  if (argc == 3 && option == "--stop" &&
      NumberIn(argv[2], kRestSize, kFullStopSize, options.StopSize)) {
    return options;
  }
  if (argc == 3 && option == "--floor" &&
      NumberIn(argv[2], 1, kMostFloorFrames, options.FloorFrames)) {
    return options;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = OptionsFrom(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: reference_glow [--full | --stop SIZE | --floor FRAMES]"
                 "   (SIZE from 130 to 230, FRAMES a second from 1 to 1000)\n");
    return 2;
  }
  plain::StopOnSignals();
  try {
    ReferenceGlow glow(options->StopSize);
    if (options->FloorFrames > 0) {
      glow.RunFloor(options->FloorFrames);
    } else {
      glow.Run();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "reference_glow: %s\n", error.what());
    return 1;
  }
  return 0;
}
