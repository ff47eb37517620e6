// Small X clients that the real-window tests need and the stock tools lack:
//   cm-owned            exit 0 when a compositing manager owns _NET_WM_CM_S0
//   owned SELECTION     exit 0 when some client owns SELECTION
//   close WINDOW        ask WINDOW to close, as a taskbar does (WM_DELETE_WINDOW)
//   dock HEIGHT         a panel along the bottom edge that reserves HEIGHT pixels
//   full-screen X Y     a window first placed at X,Y that asks to be full-screen on the
//                       monitor there, as a video player does
//   catcher             a full-screen desktop window that prints "press BUTTON X Y" per press
//   startup PROGRAM     runs PROGRAM, prints milliseconds from exec to its window being viewable
//   count-shape-notify WINDOW SECONDS
//                       counts WINDOW's shape changes for SECONDS, prints "bounding=N input=M"
//   count-frames WINDOW SECONDS
//                       counts the frames drawn into WINDOW for SECONDS, as a compositor
//                       sees them (DAMAGE), prints "frames=N median_gap_ms=G"
//   maps-window MS      exit 0 when a window asked to map is mapped within MS milliseconds
//   input-holds WINDOW X Y
//                       exit 0 when WINDOW's input shape holds its point X,Y, 1 when not
//   glow-radii WINDOW COUNT MS
//                       reads a 32-bit WINDOW's middle row COUNT times, MS milliseconds
//                       apart, and prints how far from its centre the first pixel that is
//                       not clear lies each time, one line each: the glow's radius
//   settings-manager FILE
//                       owns _XSETTINGS_S0 as a settings manager does, and publishes FILE's
//                       bytes, whatever they hold, as its _XSETTINGS_SETTINGS; again each
//                       time FILE changes
//   counters FILE PERCENT
//                       keeps FILE a kernel counter file of a machine busy at PERCENT %:
//                       its aggregate line moves on every 20 ms, in place
// Every client prints "ready" once its window is mapped, then runs until killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

xcb_connection_t* Connect(xcb_screen_t** screen) {
  int number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &number);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x11_test_helper: no display\n");
    std::exit(2);
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (; number > 0; --number) xcb_screen_next(&it);
  *screen = it.data;
  return c;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

int SelectionOwned(const char* selection) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, selection)), nullptr);
  const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  xcb_disconnect(c);
  return owned ? 0 : 1;
}

int Close(const char* windowText) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
  event.type = Atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_send_event_checked(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                  reinterpret_cast<char*>(&event)));
  const int code = error ? error->error_code : 0;
  std::free(error);
  xcb_disconnect(c);
  if (code != 0) std::fprintf(stderr, "x11_test_helper: close was refused (error %d)\n", code);
  return code == 0 ? 0 : 1;
}

void WaitForMap(xcb_connection_t* c, xcb_window_t window) {
  xcb_map_window(c, window);
  xcb_flush(c);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                        reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window;
    std::free(event);
    if (mapped) break;
  }
  std::printf("ready\n");
  std::fflush(stdout);
}

// Hands each event to `handle` until it returns true or `deadline` passes.
// False when the connection broke first.
template <typename Handle>
bool HandleEventsUntil(xcb_connection_t* c, std::chrono::steady_clock::time_point deadline,
                       Handle handle) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const bool done = handle(*event);
      std::free(event);
      if (done) return true;
    }
    if (xcb_connection_has_error(c)) return false;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&readable, 1,
         static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

// A window manager that has taken the root's redirect but not yet reached
// its event loop can lose a map request: openbox does now and then, and the
// window then never maps. Only a manager that maps a fresh window is ready.
int MapsWindow(int timeoutMs) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, window);
  xcb_flush(c);
  bool mapped = false;
  HandleEventsUntil(c, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs),
                    [&](const xcb_generic_event_t& event) {
                      mapped = (event.response_type & 0x7F) == XCB_MAP_NOTIFY;
                      return mapped;
                    });
  xcb_disconnect(c);
  return mapped ? 0 : 1;
}

int Dock(int height) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const int width = screen->width_in_pixels;
  const int top = screen->height_in_pixels - height;
  xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, top, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const xcb_atom_t dock = Atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &dock);
  // left, right, top, bottom, then start and end of each edge's span.
  const std::uint32_t strut[12] = {0, 0, 0, static_cast<std::uint32_t>(height),   0, 0, 0, 0,
                                   0, 0, 0, static_cast<std::uint32_t>(width - 1)};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                      32, 4, strut);
  WaitForMap(c, window);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) std::free(event);
  return 0;
}

int FullScreen(int x, int y) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, x, y, 320, 240, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "full-screen";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  // Where the manager first puts it decides the monitor it fills.
  const std::uint32_t hints[18] = {1u | 4u, static_cast<std::uint32_t>(x),
                                   static_cast<std::uint32_t>(y)};  // USPosition, PPosition
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                      1, &fullScreen);
  WaitForMap(c, window);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) std::free(event);
  return 0;
}

/// FILE's bytes, or none when it cannot be read.
bool ReadWhole(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bytes.clear();
  std::uint8_t buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(file);
  return true;
}

int SettingsManager(const char* path) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
  const xcb_atom_t settings = Atom(c, "_XSETTINGS_SETTINGS");
  const xcb_atom_t selection = Atom(c, "_XSETTINGS_S0");
  auto publish = [&] {
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(path, bytes)) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, settings, settings, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
    xcb_flush(c);
  };
  publish();
  xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
  // A new manager tells the root window's listeners, as every X settings
  // manager does.
  xcb_client_message_event_t manager{};
  manager.response_type = XCB_CLIENT_MESSAGE;
  manager.format = 32;
  manager.window = screen->root;
  manager.type = Atom(c, "MANAGER");
  manager.data.data32[0] = XCB_CURRENT_TIME;
  manager.data.data32[1] = selection;
  manager.data.data32[2] = window;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&manager));
  xcb_flush(c);
  std::printf("ready\n");
  std::fflush(stdout);
  std::vector<std::uint8_t> last;
  ReadWhole(path, last);
  for (;;) {
    usleep(50'000);
    std::vector<std::uint8_t> now;
    if (ReadWhole(path, now) && now != last) {
      publish();
      last = now;
    }
    if (xcb_connection_has_error(c)) return 1;
  }
}

int Catcher() {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {screen->white_pixel,
                                  XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  // A desktop window: managers keep it unframed, at the screen's origin and below the rest.
  const xcb_atom_t desktop = Atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &desktop);
  const char name[] = "catcher";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof(name) - 1, name);
  WaitForMap(c, window);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS) {
      auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
      std::printf("press %d %d %d\n", press->detail, press->root_x, press->root_y);
      std::fflush(stdout);
    }
    std::free(event);
  }
  return 0;
}

bool Viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return viewable;
}

int Startup(char** command) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(command[0], command);
    _exit(127);
  }
  // The program's window is created on the root; a manager may reparent it
  // before mapping, so each new window is watched itself as well.
  std::set<xcb_window_t> candidates;
  int result = 1;
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const int type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created->parent == screen->root && created->width == 420) {
        candidates.insert(created->window);
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, created->window, XCB_CW_EVENT_MASK, &structure);
      }
    }
    std::free(event);
    bool done = false;
    for (xcb_window_t w : candidates) done = done || Viewable(c, w);
    if (done) {
      const auto elapsed = std::chrono::steady_clock::now() - start;
      std::printf("%.2f\n", std::chrono::duration<double, std::milli>(elapsed).count());
      result = 0;
      break;
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  xcb_disconnect(c);
  return result;
}

/// A positive number of seconds from the command line, or 0 (said on stderr).
double Seconds(const char* text) {
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) {
    std::fprintf(stderr, "x11_test_helper: not a number of seconds: %s\n", text);
    return 0;
  }
  return seconds;
}

/// The server's extension, or null when it has none: then says so and lets `c` go.
const xcb_query_extension_reply_t* Extension(xcb_connection_t* c, xcb_extension_t* id,
                                             const char* name) {
  const xcb_query_extension_reply_t* reply = xcb_get_extension_data(c, id);
  if (reply != nullptr && reply->present) return reply;
  std::fprintf(stderr, "x11_test_helper: the X server has no %s extension\n", name);
  xcb_disconnect(c);
  return nullptr;
}

/// Every ShapeNotify the server sends about `window` until `seconds` have passed, by kind.
int CountShapeNotify(const char* windowText, const char* secondsText) {
  const double seconds = Seconds(secondsText);
  if (seconds <= 0) return 2;
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const xcb_query_extension_reply_t* shape = Extension(c, &xcb_shape_id, "SHAPE");
  if (shape == nullptr) return 2;
  const auto window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
  if (xcb_generic_error_t* error =
          xcb_request_check(c, xcb_shape_select_input_checked(c, window, 1))) {
    std::fprintf(stderr, "x11_test_helper: cannot watch window %s (error %d)\n", windowText,
                 error->error_code);
    std::free(error);
    xcb_disconnect(c);
    return 2;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  long bounding = 0;
  long input = 0;
  const bool counted = HandleEventsUntil(c, deadline, [&](const xcb_generic_event_t& event) {
    const auto& notify = reinterpret_cast<const xcb_shape_notify_event_t&>(event);
    if ((event.response_type & 0x7F) == shape->first_event + XCB_SHAPE_NOTIFY &&
        notify.affected_window == window) {
      bounding += notify.shape_kind == XCB_SHAPE_SK_BOUNDING;
      input += notify.shape_kind == XCB_SHAPE_SK_INPUT;
    }
    return false;
  });
  if (!counted) {
    std::fprintf(stderr, "x11_test_helper: the display went away while counting\n");
    return 2;
  }
  std::printf("bounding=%ld input=%ld\n", bounding, input);
  xcb_disconnect(c);
  return 0;
}

/// Whether the server would send a press at the window's point (x, y) to it,
/// as far as its input shape decides.
int InputHolds(const char* windowText, int x, int y) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const auto window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
  xcb_shape_get_rectangles_reply_t* reply = xcb_shape_get_rectangles_reply(
      c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr);
  if (reply == nullptr) {
    std::fprintf(stderr, "x11_test_helper: no input shape for window %s\n", windowText);
    xcb_disconnect(c);
    return 2;
  }
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
  const int count = xcb_shape_get_rectangles_rectangles_length(reply);
  bool holds = false;
  for (int i = 0; i < count; ++i) {
    holds = holds || (x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width &&
                      y < rects[i].y + rects[i].height);
  }
  std::free(reply);
  xcb_disconnect(c);
  return holds ? 0 : 1;
}

/// How far from the middle of its row the outermost pixel with some alpha
/// lies; -1 when the row is clear or cannot be read.
int RowRadius(xcb_connection_t* c, xcb_window_t window, int width, int height) {
  const int y = height / 2;
  const xcb_get_image_cookie_t cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(width), 1, ~0u);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
  if (reply == nullptr) return -1;
  int radius = -1;
  if (reply->depth == 32 && xcb_get_image_data_length(reply) >= width * 4) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    std::memcpy(row.data(), xcb_get_image_data(reply), row.size() * 4);
    for (int x = 0; x < width / 2; ++x) {
      if ((row[static_cast<std::size_t>(x)] >> 24) != 0) {
        radius = width / 2 - x;
        break;
      }
    }
  }
  std::free(reply);
  return radius;
}

int GlowRadii(const char* windowText, int count, int gapMs) {
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const auto window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  if (geometry == nullptr) {
    std::fprintf(stderr, "x11_test_helper: no window %s\n", windowText);
    xcb_disconnect(c);
    return 2;
  }
  const int width = geometry->width;
  const int height = geometry->height;
  std::free(geometry);
  for (int i = 0; i < count; ++i) {
    if (i > 0) usleep(static_cast<useconds_t>(gapMs) * 1000);
    std::printf("%d\n", RowRadius(c, window, width, height));
  }
  std::fflush(stdout);
  xcb_disconnect(c);
  return 0;
}

}  // namespace

// A frame reaches the server as a few puts sent together, whose notices
// carry the same server time or nearly; notices this close are one frame.
constexpr xcb_timestamp_t kSameFrameMs = 3;

int CountFrames(const char* windowText, const char* secondsText) {
  const double seconds = Seconds(secondsText);
  if (seconds <= 0) return 2;
  xcb_screen_t* screen = nullptr;
  xcb_connection_t* c = Connect(&screen);
  const xcb_query_extension_reply_t* damage = Extension(c, &xcb_damage_id, "DAMAGE");
  if (damage == nullptr) return 2;
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const auto window = static_cast<xcb_window_t>(std::strtoul(windowText, nullptr, 0));
  const xcb_damage_damage_t id = xcb_generate_id(c);
  if (xcb_generic_error_t* error = xcb_request_check(
          c, xcb_damage_create_checked(c, id, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY))) {
    std::fprintf(stderr, "x11_test_helper: cannot watch window %s (error %d)\n", windowText,
                 error->error_code);
    std::free(error);
    xcb_disconnect(c);
    return 2;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
  std::vector<xcb_timestamp_t> frames;
  xcb_timestamp_t last = 0;
  const bool counted = HandleEventsUntil(c, deadline, [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7F) != damage->first_event + XCB_DAMAGE_NOTIFY) return false;
    const auto& notify = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
    if (notify.drawable != window) return false;
    // Taking the damage away asks for a notice at the next change.
    xcb_damage_subtract(c, id, XCB_NONE, XCB_NONE);
    xcb_flush(c);
    if (frames.empty() || notify.timestamp - last > kSameFrameMs)
      frames.push_back(notify.timestamp);
    last = notify.timestamp;
    return false;
  });
  if (!counted) {
    std::fprintf(stderr, "x11_test_helper: the display went away while counting\n");
    return 2;
  }
  std::vector<xcb_timestamp_t> gaps;
  for (std::size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  const double median = gaps.empty() ? 0.0
                        : gaps.size() % 2
                            ? gaps[gaps.size() / 2]
                            : (gaps[gaps.size() / 2 - 1] + gaps[gaps.size() / 2]) / 2.0;
  std::printf("frames=%zu median_gap_ms=%.1f\n", frames.size(), median);
  xcb_disconnect(c);
  return 0;
}

// The counters of a machine busy at `percent`: every step adds `percent`
// jiffies of user time and the rest of a hundred idle. Any number of steps
// between two of the gauge's reads is then exactly that load. The line keeps
// one width and is written in place with one call, so a read never meets a
// short file.
int Counters(const char* path, int percent) {
  if (percent < 0 || percent > 100) return 2;
  const int fd = ::open(path, O_WRONLY | O_CREAT, 0644);
  if (fd < 0) {
    std::perror(path);
    return 2;
  }
  unsigned long long busy = 0;
  unsigned long long idle = 1'000'000;  // idle since boot: the first reading is 0 %
  for (;;) {
    char line[96];
    const int length = std::snprintf(line, sizeof line, "cpu  %020llu 0 0 %020llu 0 0 0 0 0 0\n",
                                     busy, idle);
    if (::pwrite(fd, line, static_cast<std::size_t>(length), 0) != length) {
      std::perror(path);
      return 2;
    }
    busy += static_cast<unsigned long long>(percent);
    idle += static_cast<unsigned long long>(100 - percent);
    ::usleep(20'000);
  }
}

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "cm-owned") return SelectionOwned("_NET_WM_CM_S0");
  if (command == "owned" && argc == 3) return SelectionOwned(argv[2]);
  if (command == "close" && argc == 3) return Close(argv[2]);
  if (command == "dock" && argc == 3) return Dock(std::atoi(argv[2]));
  if (command == "full-screen" && argc == 4) {
    return FullScreen(std::atoi(argv[2]), std::atoi(argv[3]));
  }
  if (command == "catcher") return Catcher();
  if (command == "startup" && argc >= 3) return Startup(argv + 2);
  if (command == "count-shape-notify" && argc == 4) return CountShapeNotify(argv[2], argv[3]);
  if (command == "count-frames" && argc == 4) return CountFrames(argv[2], argv[3]);
  if (command == "maps-window" && argc == 3) return MapsWindow(std::atoi(argv[2]));
  if (command == "settings-manager" && argc == 3) return SettingsManager(argv[2]);
  if (command == "glow-radii" && argc == 5) {
    return GlowRadii(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (command == "counters" && argc == 4) return Counters(argv[2], std::atoi(argv[3]));
  if (command == "input-holds" && argc == 5) {
    return InputHolds(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  std::fprintf(
      stderr,
      "usage: x11_test_helper cm-owned|owned SELECTION|close W|dock H|catcher|startup PROGRAM|"
      "count-shape-notify W SECONDS|count-frames W SECONDS|maps-window MS|input-holds W X Y|"
      "glow-radii W COUNT MS|settings-manager FILE|counters FILE PERCENT\n");
  return 2;
}
