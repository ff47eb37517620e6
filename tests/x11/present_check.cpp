// Checks that presenting only the changed rectangles of an image leaves the
// window showing exactly the whole image, through shared memory and through
// plain image requests (split by the server's request size), after a burst
// of frames sent while another client keeps the server busy, so that the
// server reads a frame's pixels long after they were handed over; and with
// the image drawn in the server's segment itself, where a frame must wait
// until the server has read the last one. Run under
// an X server with the Composite extension, whose ARGB windows keep their
// pixels.
//   x11_present_check WIDTH HEIGHT

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "ui/forms/application.h"
#include "ui/x11/connection.h"
#include "ui/x11/presenter.h"
#include "ui/x11/window.h"

namespace {

using ui::TRect;

class NoInput final : public ui::IWindowEvents {
 public:
  void WindowPress(ui::TMouseButton, ui::TShiftState, ui::TPointF) override {}
  void WindowRelease(ui::TMouseButton, ui::TShiftState, ui::TPointF) override {}
  void WindowMotion(ui::TShiftState, ui::TPointF, int, int) override {}
  void WindowCloseRequest() override {}
  void WindowSystemLost() override { std::exit(3); }
};

/// Opaque noise, so every pixel is in the shape and every byte matters.
void Scribble(std::vector<std::uint32_t>& image, int width, const TRect& r, std::mt19937& random) {
  for (int y = r.Y; y < r.Y + r.Height; ++y) {
    for (int x = r.X; x < r.X + r.Width; ++x) {
      image[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
  }
}

TRect RandomRect(int width, int height, std::mt19937& random) {
  const int x = static_cast<int>(random() % width);
  const int y = static_cast<int>(random() % height);
  const int w = 1 + static_cast<int>(random() % (width - x));
  const int h = 1 + static_cast<int>(random() % (height - y));
  return {x, y, w, h};
}

bool ScreenMatches(ui::x11::XConnection& connection, xcb_window_t window,
                   const std::vector<std::uint32_t>& image, int width, int height) {
  xcb_connection_t* c = connection.Get();
  auto reply = ui::x11::GetReply<xcb_get_image_reply_t>(
      c, xcb_get_image_reply,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u));
  if (!reply) {
    std::fprintf(stderr, "present_check: the server gave no image back\n");
    return false;
  }
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
  int mismatches = 0;
  for (int i = 0; i < width * height; ++i) {
    if (pixels[i] != image[static_cast<std::size_t>(i)] && mismatches++ < 5) {
      std::fprintf(stderr, "present_check: pixel %d,%d is %08x, the image has %08x\n", i % width,
                   i / width, pixels[i], image[static_cast<std::size_t>(i)]);
    }
  }
  return mismatches == 0;
}

/// Another client that queues slow requests: copies of a large pixmap onto
/// itself, which the server works through between ours.
class BusyClient {
 public:
  BusyClient() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    pixmap_ = xcb_generate_id(c_);
    xcb_create_pixmap(c_, screen->root_depth, pixmap_, screen->root, kSize, kSize);
    gc_ = xcb_generate_id(c_);
    xcb_create_gc(c_, gc_, pixmap_, 0, nullptr);
  }
  ~BusyClient() { xcb_disconnect(c_); }
  void Load(int copies) {
    for (int i = 0; i < copies; ++i) {
      xcb_copy_area(c_, pixmap_, pixmap_, gc_, 0, 0, static_cast<std::int16_t>(i % 3), 1, kSize,
                    kSize - 1);
    }
    xcb_flush(c_);
  }

 private:
  static constexpr std::uint16_t kSize = 2048;
  xcb_connection_t* c_;
  xcb_pixmap_t pixmap_ = 0;
  xcb_gcontext_t gc_ = 0;
};

/// Hands the server's word on a presenter's segments to it.
class PresenterEvents final : public ui::x11::IEventListener {
 public:
  explicit PresenterEvents(ui::x11::Presenter& presenter) : presenter_(presenter) {}
  void HandleEvent(const xcb_generic_event_t& event) override { presenter_.HandleEvent(event); }

 private:
  ui::x11::Presenter& presenter_;
};

/// Runs the connection's events until the window has been exposed, for at most two seconds.
void SettleEvents(ui::x11::XConnection& connection) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    connection.FlushAndCheckPending();
    pollfd fd{connection.FileDescriptor(), POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) break;
    connection.DispatchPending(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  ui::TApplication application;
  auto connection = ui::x11::XConnection::Acquire(application);
  NoInput input;
  ui::TWindowOptions options;
  options.Bounds = {0, 0, width, height};
  options.Popup = true;
  ui::x11::XWindow window(connection, options, input);
  if (!window.HasAlphaVisual()) {
    std::fprintf(stderr, "present_check: no ARGB visual\n");
    return 2;
  }

  std::mt19937 random(20240611);
  std::vector<std::uint32_t> image(static_cast<std::size_t>(width) * height);
  Scribble(image, width, {0, 0, width, height}, random);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
  const std::vector<TRect> whole{{0, 0, width, height}};
  window.Present(bytes, width * 4, whole, whole);
  window.Show();
  SettleEvents(*connection);

  BusyClient busy;
  int failures = 0;
  auto report = [&](const char* way, bool matches) {
    std::printf("present_check: %s: the window %s the image\n", way,
                matches ? "equals" : "differs from");
    if (!matches) ++failures;
  };
  for (bool shared : {true, false}) {
    ui::x11::Presenter presenter(*connection, window.Id(), 32, width, height, shared);
    PresenterEvents events(presenter);
    connection->AddListener(&events);
    const char* way = presenter.UsesSharedMemory() ? "shared memory" : "image requests";
    for (int round = 0; round < 40; ++round) {
      busy.Load(4);
      std::vector<TRect> changed;
      for (int i = 0; i < 3; ++i) {
        changed.push_back(RandomRect(width, height, random));
        Scribble(image, width, changed.back(), random);
      }
      presenter.Present(bytes, width * 4, changed);
      // As the loop does once a frame: send, then take whatever has come.
      connection->FlushAndCheckPending();
      connection->DispatchPending(true);
    }
    std::printf("present_check: %s: %llu of 40 frames found both segments still being read\n", way,
                static_cast<unsigned long long>(presenter.SegmentsBusyCount()));
    report(way, ScreenMatches(*connection, window.Id(), image, width, height));
    connection->RemoveListener(&events);
  }

  // The image drawn in the segment the server reads: a frame is drawn only
  // once the server has said it read the last one, and waits otherwise.
  ui::x11::Presenter presenter(*connection, window.Id(), 32, width, height);
  PresenterEvents events(presenter);
  connection->AddListener(&events);
  std::uint8_t* picture = presenter.Picture();
  if (picture == nullptr) {
    std::printf("present_check: no shared memory for the picture\n");
    return 1;
  }
  std::vector<TRect> waiting{{0, 0, width, height}};
  int waited = 0;
  auto drawWaiting = [&] {
    for (const TRect& r : waiting) {
      for (int y = r.Y; y < r.Y + r.Height; ++y) {
        std::memcpy(picture + (static_cast<std::size_t>(y) * width + r.X) * 4,
                    bytes + (static_cast<std::size_t>(y) * width + r.X) * 4,
                    static_cast<std::size_t>(r.Width) * 4);
      }
    }
    presenter.Present(picture, width * 4, waiting);
    waiting.clear();
    if (presenter.PictureFree()) {
      std::printf("present_check: picture: free before the server said it read it\n");
      ++failures;
    }
  };
  for (int round = 0; round < 40; ++round) {
    busy.Load(4);
    for (int i = 0; i < 3; ++i) {
      waiting.push_back(RandomRect(width, height, random));
      Scribble(image, width, waiting.back(), random);
    }
    if (presenter.PictureFree()) {
      drawWaiting();
    } else {
      ++waited;
    }
    connection->FlushAndCheckPending();
    connection->DispatchPending(true);
  }
  // Bounded: the server's word may be lost, which the check below reports.
  auto waitUntilFree = [&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!presenter.PictureFree() && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{connection->FileDescriptor(), POLLIN, 0};
      if (connection->FlushAndCheckPending() || poll(&fd, 1, 100) > 0) {
        connection->DispatchPending(true);
      }
    }
  };
  waitUntilFree();
  if (!presenter.PictureFree()) {
    std::printf("present_check: picture: the server's word that it read the picture never came\n");
    ++failures;
  }
  if (!waiting.empty()) drawWaiting();
  std::printf("present_check: picture: %d of 40 frames waited for the server\n", waited);
  report("picture", ScreenMatches(*connection, window.Id(), image, width, height));

  // A put the server refuses brings an error and never a completion; the
  // picture must not stay busy for good.
  waitUntilFree();
  presenter.Present(picture, width * 4, {{0, 0, 1, 1}});
  const std::uint32_t put = xcb_no_operation(connection->Get()).sequence - 1;
  xcb_generic_error_t refusal{};
  refusal.response_type = 0;
  refusal.error_code = XCB_VALUE;
  refusal.full_sequence = put;
  presenter.HandleEvent(reinterpret_cast<const xcb_generic_event_t&>(refusal));
  if (!presenter.PictureFree()) {
    std::printf("present_check: picture: still busy after the server refused its put\n");
    ++failures;
  }
  connection->RemoveListener(&events);
  return failures == 0 ? 0 : 1;
}
