// A Wayland compositor that offers only a compositor and shared memory, as
// GNOME's and weston do where the gauge is concerned: no layer surfaces.
// It listens on the socket named by its argument, in XDG_RUNTIME_DIR, and
// prints "ready" once clients can connect; it shows nothing.
//   bare_compositor SOCKET

#include <wayland-server.h>

#include <cstdint>
#include <cstdio>

namespace {

void BindCompositor(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  // Nothing is ever asked of it: a client that finds no layer surfaces goes.
  wl_resource* resource = wl_resource_create(client, &wl_compositor_interface,
                                             static_cast<int>(version), id);
  if (resource == nullptr) wl_client_post_no_memory(client);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_compositor SOCKET\n");
    return 2;
  }
  wl_display* display = wl_display_create();
  if (display == nullptr || wl_display_add_socket(display, argv[1]) != 0) {
    std::fprintf(stderr, "bare_compositor: cannot listen on %s\n", argv[1]);
    return 1;
  }
  wl_global_create(display, &wl_compositor_interface, 4, nullptr, &BindCompositor);
  wl_display_init_shm(display);
  std::printf("ready\n");
  std::fflush(stdout);
  wl_display_run(display);
  wl_display_destroy(display);
  return 0;
}
