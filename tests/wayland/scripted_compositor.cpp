// A Wayland compositor that a test drives, one command a line on stdin, to
// do to the gauge what sway 1.7 never does: close its layer surface, take
// its surface off every output while a frame callback is pending, and keep
// such a callback for ever. It offers wl_compositor, wl_shm, wl_output 4
// (each output named) and layer surfaces; it shows nothing. It listens on
// the socket named by its argument, in XDG_RUNTIME_DIR, and prints "ready"
// once clients can connect, then answers each command with "ok" once what
// it sent has gone out, or "error: ...":
//   output NAME X Y W H  announces an output at X,Y of W x H
//   remove NAME          takes that output's global away, and sends no closed
//   close                sends closed to the gauge's layer surface (not to the probes)
//   leave NAME, enter NAME
//                        the gauge's surface leaves or enters that output
//   hold, answer         from now on keeps every frame callback unanswered, or answers
//                        them again; those kept stay kept
//   fractional N         from now on offers wp_viewporter and wp_fractional_scale_manager_v1,
//                        and tells every surface that asks a preferred scale of N 120ths:
//                        those that have asked already now, the others as they ask
// Frame callbacks are otherwise answered 10 ms after their commit.
//   scripted_compositor SOCKET

#include <poll.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fractional-scale-v1-server.h"
#include "viewporter-server.h"
#include "wlr-layer-shell-unstable-v1-server.h"

namespace {

// Layer surfaces of this namespace are probes: Gauge skips them, so close, leave and enter act
// only on the gauge's own surface.
constexpr char kProbeNamespace[] = "cpu-gauge-probe";

// One announced output. Resources holds each client's bound wl_output, needed because enter and
// leave must name the resource of the surface's own client.
struct Output {
  std::string Name;
  int X = 0, Y = 0, Width = 0, Height = 0;
  wl_global* Global = nullptr;
  std::vector<wl_resource*> Resources;
  // Set by remove. The struct stays in Compositor::Outputs, since bound resources still carry a
  // pointer to it as user data.
  bool Gone = false;
};

// A buffer a surface holds, forgotten when the client destroys it, as a
// client may once it has attached another.
struct HeldBuffer {
  wl_resource* Buffer = nullptr;
  // Listens on the held buffer's destroy signal. Its link is always either in that signal's list
  // or linked to itself, so wl_list_remove in Set and the destructor is valid in both states.
  wl_listener Gone{};

  HeldBuffer() {
    wl_list_init(&Gone.link);
    // wl_container_of finds the HeldBuffer from its listener, and clearing it keeps Commit from
    // sending release to a destroyed buffer.
    Gone.notify = [](wl_listener* listener, void*) {
      HeldBuffer* held = wl_container_of(listener, held, Gone);
      held->Set(nullptr);
    };
  }
  ~HeldBuffer() { wl_list_remove(&Gone.link); }
  // The listener's link sits inside the buffer's signal list, so the object must keep one address
  // and cannot be copied.
  HeldBuffer(const HeldBuffer&) = delete;
  HeldBuffer& operator=(const HeldBuffer&) = delete;
  // Detaches from the old buffer's signal before taking the new one; a null buffer leaves the link
  // linked to itself.
  void Set(wl_resource* buffer) {
    wl_list_remove(&Gone.link);
    wl_list_init(&Gone.link);
    Buffer = buffer;
    if (buffer != nullptr) wl_resource_add_destroy_listener(buffer, &Gone);
  }
};

struct Surface {
  wl_resource* Resource = nullptr;
  HeldBuffer Pending;  // the buffer attached since the last commit
  // Set by attach, so a commit without attach keeps Shown; attaching null and committing shows no
  // buffer.
  bool Attached = false;
  HeldBuffer Shown;  // the buffer the last commit showed
  std::vector<wl_resource*> Callbacks;
  // The layer surface using this surface, or null; LayerGone clears it.
  struct Layer* Role = nullptr;
  wl_resource* Scale = nullptr;  // its wp_fractional_scale_v1
};

// One layer surface. Where is the output it asked for, or the first live one, and becomes null
// when that output is removed. Width and Height are what the client set; 0 means the output's size
// at the first configure.
struct Layer {
  wl_resource* Resource = nullptr;
  Surface* On = nullptr;
  Output* Where = nullptr;
  std::string Namespace;
  std::uint32_t Width = 0, Height = 0;
  // Configured once the first configure is sent; Mapped once a later commit shows a buffer.
  bool Configured = false;
  bool Mapped = false;
};

// Frame callbacks go to Due or, while Holding, to Kept; Serial numbers the configures.
struct Compositor {
  wl_display* Display = nullptr;
  std::vector<std::unique_ptr<Output>> Outputs;  // kept, gone or not: resources may outlive them
  std::vector<Surface*> Surfaces;
  std::vector<Layer*> Layers;
  std::vector<wl_resource*> Due;   // callbacks to answer at the next timer
  std::vector<wl_resource*> Kept;  // callbacks never to be answered
  bool Holding = false;
  bool Fractional = false;       // wp_viewporter and wp_fractional_scale_manager_v1 offered
  std::uint32_t Scale120 = 120;  // the preferred scale told
  wl_event_source* Timer = nullptr;
  std::uint32_t Serial = 1;
};

// The one shared state; every handler reaches it here, as the globals and most resources carry no
// user data.
Compositor the;

template <typename T>
T* Of(wl_resource* resource) {
  // The user data given at set_implementation; it can be null for a fractional scale whose surface
  // is gone.
  return static_cast<T*>(wl_resource_get_user_data(resource));
}

// Destroy handler of each frame callback: dropping it from every list keeps Answer and Commit from
// touching a destroyed resource.
void ForgetCallback(wl_resource* callback) {
  std::erase(the.Due, callback);
  std::erase(the.Kept, callback);
  for (Surface* s : the.Surfaces) std::erase(s->Callbacks, callback);
}

// Null when the output is null or the client never bound it; callers then send nothing.
wl_resource* OutputResourceFor(Output* output, wl_client* client) {
  if (output == nullptr) return nullptr;
  for (wl_resource* r : output->Resources) {
    if (wl_resource_get_client(r) == client) return r;
  }
  return nullptr;
}

// Removed outputs are skipped, so a name can be announced again after remove.
Output* FindOutput(const std::string& name) {
  for (const auto& o : the.Outputs) {
    if (!o->Gone && o->Name == name) return o.get();
  }
  return nullptr;
}

Output* FirstOutput() {
  for (const auto& o : the.Outputs) {
    if (!o->Gone) return o.get();
  }
  return nullptr;
}

// --- wl_output ---

void SendOutput(wl_resource* r, const Output& o) {
  // Physical size 0 x 0, refresh 60000 mHz and scale 1; each later event goes only to resources
  // bound at a version that has it.
  wl_output_send_geometry(r, o.X, o.Y, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "scripted",
                          WL_OUTPUT_TRANSFORM_NORMAL);
  wl_output_send_mode(r, WL_OUTPUT_MODE_CURRENT, o.Width, o.Height, 60000);
  if (wl_resource_get_version(r) >= WL_OUTPUT_SCALE_SINCE_VERSION) wl_output_send_scale(r, 1);
  if (wl_resource_get_version(r) >= WL_OUTPUT_NAME_SINCE_VERSION) {
    wl_output_send_name(r, o.Name.c_str());
  }
  if (wl_resource_get_version(r) >= WL_OUTPUT_DONE_SINCE_VERSION) wl_output_send_done(r);
}

const struct wl_output_interface kOutputImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
};

void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  auto* output = static_cast<Output*>(data);
  wl_resource* r = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
  // The destroy handler searches every output, removed ones too, since a resource outlives its
  // global.
  wl_resource_set_implementation(r, &kOutputImpl, output, [](wl_resource* gone) {
    for (const auto& o : the.Outputs) std::erase(o->Resources, gone);
  });
  output->Resources.push_back(r);
  SendOutput(r, *output);
}

// --- wl_region, wl_callback, wl_surface ---

const struct wl_region_interface kRegionImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
};

// Re-arming resets the one-shot timer, so each commit with callbacks due delays all of them:
// commits at 0 and 5 ms both get done at 15 ms.
void ArmTimer() {
  if (!the.Due.empty()) wl_event_source_timer_update(the.Timer, 10);
}

// Swaps the pending buffer in, routes the frame callbacks, then runs the layer surface's
// configure-and-map steps.
void Commit(Surface& s) {
  if (s.Attached) {
    // The buffer shown until now is the client's again.
    if (s.Shown.Buffer != nullptr && s.Shown.Buffer != s.Pending.Buffer) {
      wl_buffer_send_release(s.Shown.Buffer);
    }
    s.Shown.Set(s.Pending.Buffer);
    s.Attached = false;
    s.Pending.Set(nullptr);
  }
  // While holding, callbacks join Kept and are never answered; those already in Due are still
  // answered.
  std::vector<wl_resource*>& into = the.Holding ? the.Kept : the.Due;
  into.insert(into.end(), s.Callbacks.begin(), s.Callbacks.end());
  s.Callbacks.clear();
  ArmTimer();
  Layer* layer = s.Role;
  if (layer == nullptr) return;
  // The first commit of a layer surface only gets its configure, buffer or not; the mapping check
  // waits for the next commit.
  if (!layer->Configured) {
    // The first commit asks for the first configure: a probe fills its output.
    const Output* where = layer->Where;
    std::uint32_t width = layer->Width, height = layer->Height;
    // With a width of 0 and the output removed, 0 is sent.
    if (width == 0 && where != nullptr) width = static_cast<std::uint32_t>(where->Width);
    if (height == 0 && where != nullptr) height = static_cast<std::uint32_t>(where->Height);
    zwlr_layer_surface_v1_send_configure(layer->Resource, the.Serial++, width, height);
    layer->Configured = true;
    return;
  }
  // The enter goes out once, at mapping, and not at all if the client never bound the layer's
  // output.
  if (!layer->Mapped && s.Shown.Buffer != nullptr) {
    layer->Mapped = true;
    wl_client* client = wl_resource_get_client(s.Resource);
    if (wl_resource* output = OutputResourceFor(layer->Where, client)) {
      wl_surface_send_enter(s.Resource, output);
    }
  }
}

// Entries follow wl_surface's request order: destroy, attach, damage, frame, the two regions,
// commit, buffer transform, buffer scale, damage_buffer, offset; the rest are ignored.
const struct wl_surface_interface kSurfaceImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client*, wl_resource* r, wl_resource* buffer, std::int32_t, std::int32_t) {
      Of<Surface>(r)->Pending.Set(buffer);
      Of<Surface>(r)->Attached = true;
    },
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](wl_client* client, wl_resource* r, std::uint32_t id) {
      // A bare version-1 resource with no requests, its destroy handled by ForgetCallback.
      wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
      wl_resource_set_implementation(callback, nullptr, nullptr, ForgetCallback);
      Of<Surface>(r)->Callbacks.push_back(callback);
    },
    [](wl_client*, wl_resource*, wl_resource*) {},
    [](wl_client*, wl_resource*, wl_resource*) {},
    [](wl_client*, wl_resource* r) { Commit(*Of<Surface>(r)); },
    [](wl_client*, wl_resource*, std::int32_t) {},
    [](wl_client*, wl_resource*, std::int32_t) {},
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
};

void SurfaceGone(wl_resource* r) {
  Surface* s = Of<Surface>(r);
  for (wl_resource* callback : s->Callbacks) wl_resource_set_user_data(callback, nullptr);
  // The fractional scale's destroy handler reads this user data, so it must not point at the
  // Surface deleted below.
  if (s->Scale != nullptr) wl_resource_set_user_data(s->Scale, nullptr);
  // Gauge then skips the layer, as its On is null.
  if (s->Role != nullptr) s->Role->On = nullptr;
  std::erase(the.Surfaces, s);
  delete s;
}

const struct wl_compositor_interface kCompositorImpl = {
    [](wl_client* client, wl_resource* r, std::uint32_t id) {
      // The surface takes the version the client bound wl_compositor at.
      wl_resource* surface =
          wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(r), id);
      auto* s = new Surface;
      s->Resource = surface;
      the.Surfaces.push_back(s);
      wl_resource_set_implementation(surface, &kSurfaceImpl, s, SurfaceGone);
    },
    [](wl_client* client, wl_resource*, std::uint32_t id) {
      wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
      wl_resource_set_implementation(region, &kRegionImpl, nullptr, nullptr);
    },
};

void BindCompositor(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* r =
      wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(r, &kCompositorImpl, nullptr, nullptr);
}

// --- layer shell ---

const struct zwlr_layer_surface_v1_interface kLayerImpl = {
    [](wl_client*, wl_resource* r, std::uint32_t width, std::uint32_t height) {
      // Kept for the first configure only; a later set_size is stored but never configured again.
      Of<Layer>(r)->Width = width;
      Of<Layer>(r)->Height = height;
    },
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, std::int32_t) {},
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, wl_resource*) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client*, wl_resource*, std::uint32_t) {},
};

void LayerGone(wl_resource* r) {
  Layer* layer = Of<Layer>(r);
  // Later commits of the surface then skip the layer steps.
  if (layer->On != nullptr) layer->On->Role = nullptr;
  std::erase(the.Layers, layer);
  delete layer;
}

const struct zwlr_layer_shell_v1_interface kLayerShellImpl = {
    [](wl_client* client, wl_resource* shell, std::uint32_t id, wl_resource* surface,
       wl_resource* output, std::uint32_t, const char* space) {
      wl_resource* r = wl_resource_create(client, &zwlr_layer_surface_v1_interface,
                                          wl_resource_get_version(shell), id);
      // An output resource's user data is its Output from BindOutput; with none given the first
      // live output is used, which is null before any output command.
      Output* where = output != nullptr ? Of<Output>(output) : FirstOutput();
      auto* layer = new Layer;
      layer->Resource = r;
      layer->On = Of<Surface>(surface);
      layer->Where = where;
      layer->Namespace = space;
      // The surface points back at its layer so Commit can configure and map it.
      layer->On->Role = layer;
      the.Layers.push_back(layer);
      wl_resource_set_implementation(r, &kLayerImpl, layer, LayerGone);
    },
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
};

void BindLayerShell(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* r =
      wl_resource_create(client, &zwlr_layer_shell_v1_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(r, &kLayerShellImpl, nullptr, nullptr);
}

// --- viewports and fractional scales: taken, and only the scale told ---

const struct wp_viewport_interface kViewportImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client*, wl_resource*, wl_fixed_t, wl_fixed_t, wl_fixed_t, wl_fixed_t) {},
    [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
};

const struct wp_viewporter_interface kViewporterImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client* client, wl_resource* r, std::uint32_t id, wl_resource*) {
      wl_resource* viewport =
          wl_resource_create(client, &wp_viewport_interface, wl_resource_get_version(r), id);
      // Viewports are created, and all their requests ignored.
      wl_resource_set_implementation(viewport, &kViewportImpl, nullptr, nullptr);
    },
};

void BindViewporter(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* r =
      wl_resource_create(client, &wp_viewporter_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(r, &kViewporterImpl, nullptr, nullptr);
}

const struct wp_fractional_scale_v1_interface kFractionalScaleImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
};

const struct wp_fractional_scale_manager_v1_interface kFractionalScalesImpl = {
    [](wl_client*, wl_resource* r) { wl_resource_destroy(r); },
    [](wl_client* client, wl_resource* r, std::uint32_t id, wl_resource* surface) {
      wl_resource* scale = wl_resource_create(client, &wp_fractional_scale_v1_interface,
                                              wl_resource_get_version(r), id);
      Surface* s = Of<Surface>(surface);
      // A second fractional scale for one surface replaces the first in Scale.
      s->Scale = scale;
      wl_resource_set_implementation(scale, &kFractionalScaleImpl, s, [](wl_resource* gone) {
        // Null once SurfaceGone has run.
        if (Surface* of = Of<Surface>(gone)) of->Scale = nullptr;
      });
      // Before the surface's first commit, as a compositor that knows the
      // output it will go on may.
      wp_fractional_scale_v1_send_preferred_scale(scale, the.Scale120);
    },
};

void BindFractionalScales(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
  wl_resource* r = wl_resource_create(client, &wp_fractional_scale_manager_v1_interface,
                                      static_cast<int>(version), id);
  wl_resource_set_implementation(r, &kFractionalScalesImpl, nullptr, nullptr);
}

// --- commands ---

Layer* Gauge() {
  // From the newest down, the latest non-probe layer whose surface still exists.
  for (auto it = the.Layers.rbegin(); it != the.Layers.rend(); ++it) {
    if ((*it)->Namespace != kProbeNamespace && (*it)->On != nullptr) return *it;
  }
  return nullptr;
}

// Returns an empty string on success, otherwise the error. A verb whose name cannot be read falls
// through: "remove" alone gives "unknown command 'remove'".
std::string Run(const std::string& line) {
  std::istringstream in(line);
  std::string verb, name;
  in >> verb;
  if (verb == "output") {
    auto output = std::make_unique<Output>();
    if (!(in >> output->Name >> output->X >> output->Y >> output->Width >> output->Height) ||
        output->Width <= 0 || output->Height <= 0) {
      return "usage: output NAME X Y W H";
    }
    // Only live outputs count as duplicates.
    if (FindOutput(output->Name) != nullptr) return "there is an output " + output->Name;
    output->Global =
        wl_global_create(the.Display, &wl_output_interface, 4, output.get(), BindOutput);
    the.Outputs.push_back(std::move(output));
    return {};
  }
  if (verb == "remove" && in >> name) {
    Output* output = FindOutput(name);
    if (output == nullptr) return "no output " + name;
    output->Gone = true;
    // Bound resources stay alive; clients see the global removed but get no closed, and layers on
    // it lose their output.
    wl_global_destroy(output->Global);
    for (Layer* layer : the.Layers) {
      if (layer->Where == output) layer->Where = nullptr;
    }
    return {};
  }
  if (verb == "close") {
    Layer* layer = Gauge();
    if (layer == nullptr) return "no layer surface of the gauge";
    // The layer stays in the list, so a later close sends closed again.
    zwlr_layer_surface_v1_send_closed(layer->Resource);
    return {};
  }
  if ((verb == "leave" || verb == "enter") && in >> name) {
    Layer* layer = Gauge();
    if (layer == nullptr) return "no layer surface of the gauge";
    wl_resource* output =
        OutputResourceFor(FindOutput(name), wl_resource_get_client(layer->On->Resource));
    if (output == nullptr) return "the gauge has no output " + name;
    if (verb == "leave") {
      wl_surface_send_leave(layer->On->Resource, output);
    } else {
      wl_surface_send_enter(layer->On->Resource, output);
    }
    return {};
  }
  if (verb == "fractional") {
    std::uint32_t scale = 0;
    if (!(in >> scale)) return "usage: fractional N";
    // The two globals are made once, at the first fractional command; later ones only change the
    // scale.
    if (!the.Fractional) {
      the.Fractional = true;
      wl_global_create(the.Display, &wp_viewporter_interface, 1, nullptr, BindViewporter);
      wl_global_create(the.Display, &wp_fractional_scale_manager_v1_interface, 1, nullptr,
                       BindFractionalScales);
    }
    the.Scale120 = scale;
    for (Surface* s : the.Surfaces) {
      if (s->Scale != nullptr) wp_fractional_scale_v1_send_preferred_scale(s->Scale, scale);
    }
    return {};
  }
  if (verb == "hold" || verb == "answer") {
    // Only the routing changes: Kept callbacks stay unanswered after answer.
    the.Holding = verb == "hold";
    return {};
  }
  return "unknown command '" + line + "'";
}

int Answer(void*) {
  std::vector<wl_resource*> due;
  // Swapping first leaves the list being walked apart from Due, which ForgetCallback edits when
  // each callback is destroyed below.
  due.swap(the.Due);
  for (wl_resource* callback : due) {
    for (Surface* s : the.Surfaces) std::erase(s->Callbacks, callback);
    wl_callback_send_done(callback, 0);
    wl_resource_destroy(callback);
  }
  return 0;
}

// Bytes read from stdin with no newline yet, carried from one read to the next.
std::string pending;

int ReadCommands(int fd, std::uint32_t, void*) {
  char buffer[512];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  // End of input or a read error ends the compositor.
  if (n <= 0) {
    wl_display_terminate(the.Display);
    return 0;
  }
  pending.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    const std::string error = Run(line);
    // Flushed before "ok", so a test that reads "ok" knows the events have been sent.
    wl_display_flush_clients(the.Display);
    if (error.empty()) {
      std::printf("ok\n");
    } else {
      std::printf("error: %s\n", error.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scripted_compositor SOCKET\n");
    return 2;
  }
  the.Display = wl_display_create();
  if (the.Display == nullptr || wl_display_add_socket(the.Display, argv[1]) != 0) {
    std::fprintf(stderr, "scripted_compositor: cannot listen on %s\n", argv[1]);
    return 1;
  }
  // Only these two globals and shared memory at the start; outputs and the fractional globals come
  // from commands.
  wl_global_create(the.Display, &wl_compositor_interface, 4, nullptr, BindCompositor);
  wl_global_create(the.Display, &zwlr_layer_shell_v1_interface, 4, nullptr, BindLayerShell);
  wl_display_init_shm(the.Display);
  wl_event_loop* loop = wl_display_get_event_loop(the.Display);
  // Made unarmed; ArmTimer arms it when callbacks fall due.
  the.Timer = wl_event_loop_add_timer(loop, Answer, nullptr);
  wl_event_loop_add_fd(loop, STDIN_FILENO, WL_EVENT_READABLE, ReadCommands, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  wl_display_run(the.Display);
  // Clients go first, while the display they belong to still exists.
  wl_display_destroy_clients(the.Display);
  wl_display_destroy(the.Display);
  return 0;
}
