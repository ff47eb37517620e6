/*
 * Opens and holds the program's single X connection and serves as the event loop's source of X
 * events. Acquire hands out one shared connection, held elsewhere only through a weak pointer, so
 * it disconnects when the last holder lets go. The constructor connects, finds the screen, and
 * sends the extension, EWMH and atom requests together before reading any replies; QueryExtensions
 * then records the event bases and version-gated abilities that the Has* accessors report. The
 * loop calls FileDescriptor, FlushAndCheckPending and DispatchPending, which hands events one at a
 * time to every listener and then tells them the turn is over, or that the connection was lost.
 * Event masks on other programs' windows are kept per window and per request, so several parts can
 * watch one window.
 */
#include "ui/x11/connection.h"

#include <sys/socket.h>
#include <xcb/dpms.h>
#include <xcb/randr.h>
#include <xcb/screensaver.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ui/core/program.h"

namespace ui::x11 {

namespace {

// A function-local weak pointer owns nothing, so lock() fails once every holder has let go, and
// the next Acquire opens a fresh connection.
std::weak_ptr<XConnection>& SharedConnection() {
  static std::weak_ptr<XConnection> shared;
  return shared;
}

// With a null name xcb_connect falls back to DISPLAY, so the message names that variable's value;
// an unset or empty one gets its own wording.
std::string DisplayDescription(const char* displayName) {
  const char* name = displayName ? displayName : std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return "no display is set (DISPLAY is empty)";
  return std::string("cannot open the X display \"") + name + "\"";
}

// Counts `number` down once per screen in the setup's root list and returns the screen it reaches
// zero on; e.g. number 2 on a two-screen display runs out of screens and gives null.
xcb_screen_t* ScreenOfNumber(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; it.rem; --number, xcb_screen_next(&it)) {
    if (number == 0) return it.data;
  }
  return nullptr;
}

// Only a Unix domain socket counts as local; a failed getsockname counts as remote, which keeps
// MIT-SHM switched off.
bool SocketIsLocal(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return address.ss_family == AF_UNIX;
}

// E.g. screen 0 gives "_NET_WM_CM_S0".
std::string CompositorSelectionName(int screenNumber) {
  return "_NET_WM_CM_S" + std::to_string(screenNumber);
}

}  // namespace

// A connection that is still alive is reused with the loop it was made with, so `loop` only
// matters when a new one is opened on the default display.
std::shared_ptr<XConnection> XConnection::Acquire(IEventLoop& loop) {
  std::shared_ptr<XConnection> connection = SharedConnection().lock();
  if (!connection) {
    connection = std::make_shared<XConnection>(loop, nullptr);
    SharedConnection() = connection;
  }
  return connection;
}

// A throwing constructor never reaches the destructor, so each failure below disconnects by hand
// before it throws.
XConnection::XConnection(IEventLoop& loop, const char* displayName) : loop_(loop) {
  connection_ = xcb_connect(displayName, &screenNumber_);
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error(DisplayDescription(displayName));
  }
  screen_ = ScreenOfNumber(connection_, screenNumber_);
  if (screen_ == nullptr) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the X display has no screen " + std::to_string(screenNumber_));
  }
  // Must be known before QueryExtensions, which only asks for MIT-SHM over a local socket.
  isLocal_ = SocketIsLocal(xcb_get_file_descriptor(connection_));
  // Everything below is asked for at once and read back after, so start-up
  // waits for the server about once instead of once per question.
  xcb_prefetch_extension_data(connection_, &xcb_shape_id);
  xcb_prefetch_extension_data(connection_, &xcb_xfixes_id);
  xcb_prefetch_extension_data(connection_, &xcb_randr_id);
  xcb_prefetch_extension_data(connection_, &xcb_shm_id);
  xcb_prefetch_extension_data(connection_, &xcb_screensaver_id);
  xcb_prefetch_extension_data(connection_, &xcb_dpms_id);
  // The EWMH requests go out before InternAtoms sends its own, and their replies are read only
  // after it, so both sets share one wait.
  xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
  InternAtoms();
  // Also tells the destructor whether there is EWMH state to wipe.
  ewmhReady_ = xcb_ewmh_init_atoms_replies(&ewmh_, ewmhCookies, nullptr) != 0;
  if (!ewmhReady_) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the X display did not answer the window manager atoms");
  }
  QueryExtensions();
  // Registered last, so the loop never sees a connection that is still half made.
  loop_.AddEventSource(this);
}

// Leaves the loop first, so it is never asked for events from a closed connection.
XConnection::~XConnection() {
  loop_.RemoveEventSource(this);
  if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
  xcb_disconnect(connection_);
}

// All five requests go out before any reply is read. Each length is the name's character count
// ("WM_DELETE_WINDOW" is 16). only_if_exists is 0, so missing atoms are created. A failed reply
// leaves XCB_ATOM_NONE, which HasCompositor checks.
void XConnection::InternAtoms() {
  const std::string compositor = CompositorSelectionName(screenNumber_);
  auto intern = [&](const char* name, std::size_t length) {
    return xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(length), name);
  };
  const auto deleteCookie = intern("WM_DELETE_WINDOW", 16);
  const auto motifCookie = intern("_MOTIF_WM_HINTS", 15);
  const auto compositorCookie = intern(compositor.c_str(), compositor.size());
  const auto rootPixmapCookie = intern("_XROOTPMAP_ID", 13);
  const auto esetrootCookie = intern("ESETROOT_PMAP_ID", 16);
  auto atomOf = [&](xcb_intern_atom_cookie_t cookie) {
    auto reply = GetReply<xcb_intern_atom_reply_t>(connection_, xcb_intern_atom_reply, cookie);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  atoms_.WmDeleteWindow = atomOf(deleteCookie);
  atoms_.MotifWmHints = atomOf(motifCookie);
  atoms_.CompositorSelection = atomOf(compositorCookie);
  atoms_.RootPixmap = atomOf(rootPixmapCookie);
  atoms_.EsetrootPixmap = atomOf(esetrootCookie);
}

// Reads the replies prefetched in the constructor, then sends every version request before reading
// any answer. An event base stays -1, and its Has* reports false, when the extension is absent or
// its version reply fails.
void XConnection::QueryExtensions() {
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
  const xcb_query_extension_reply_t* saver =
      xcb_get_extension_data(connection_, &xcb_screensaver_id);
  const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection_, &xcb_dpms_id);
  // An extension's version must be asked before its requests may be used.
  xcb_shape_query_version_cookie_t shapeCookie{};
  xcb_xfixes_query_version_cookie_t xfixesCookie{};
  xcb_randr_query_version_cookie_t randrCookie{};
  xcb_shm_query_version_cookie_t shmCookie{};
  xcb_screensaver_query_version_cookie_t saverCookie{};
  xcb_dpms_get_version_cookie_t dpmsCookie{};
  if (shape && shape->present) shapeCookie = xcb_shape_query_version(connection_);
  if (xfixes && xfixes->present) xfixesCookie = xcb_xfixes_query_version(connection_, 5, 0);
  if (randr && randr->present) randrCookie = xcb_randr_query_version(connection_, 1, 5);
  if (shm && shm->present && isLocal_) shmCookie = xcb_shm_query_version(connection_);
  if (saver && saver->present) saverCookie = xcb_screensaver_query_version(connection_, 1, 1);
  if (dpms && dpms->present) dpmsCookie = xcb_dpms_get_version(connection_, 1, 1);

  if (shape && shape->present) {
    auto version = GetReply<xcb_shape_query_version_reply_t>(
        connection_, xcb_shape_query_version_reply, shapeCookie);
    if (version) {
      shapeEventBase_ = shape->first_event;
      // Input shapes need Shape 1.1: a server at 1.0 gives false, at 1.1 or 2.0 true.
      hasInputShape_ = version->major_version > 1 ||
                       (version->major_version == 1 && version->minor_version >= 1);
    }
  }
  if (xfixes && xfixes->present &&
      GetReply<xcb_xfixes_query_version_reply_t>(connection_, xcb_xfixes_query_version_reply,
                                                 xfixesCookie)) {
    xfixesEventBase_ = xfixes->first_event;
  }
  if (randr && randr->present) {
    auto version = GetReply<xcb_randr_query_version_reply_t>(
        connection_, xcb_randr_query_version_reply, randrCookie);
    // The monitor list needs RandR 1.5; e.g. 1.4 gives false here but still sets randrEventBase_
    // below.
    hasRandrMonitors_ = version && (version->major_version > 1 ||
                                    (version->major_version == 1 && version->minor_version >= 5));
    // Modes and their timings, and the notices of their changes, came with 1.2.
    if (version && (version->major_version > 1 || version->minor_version >= 2)) {
      randrEventBase_ = randr->first_event;
    }
  }
  if (saver && saver->present &&
      GetReply<xcb_screensaver_query_version_reply_t>(
          connection_, xcb_screensaver_query_version_reply, saverCookie)) {
    screenSaverEventBase_ = saver->first_event;
  }
  // Only a version reply is needed; DPMS records no event base.
  hasDpms_ =
      dpms && dpms->present &&
      GetReply<xcb_dpms_get_version_reply_t>(connection_, xcb_dpms_get_version_reply, dpmsCookie);
  if (shm && shm->present && isLocal_) {
    auto version = GetReply<xcb_shm_query_version_reply_t>(connection_, xcb_shm_query_version_reply,
                                                           shmCookie);
    // Segments made by the server and passed as a file need 1.2.
    hasShm_ = version && (version->major_version > 1 ||
                          (version->major_version == 1 && version->minor_version >= 2));
    if (hasShm_) shmEventBase_ = shm->first_event;
  }
}

// Two round trips each time it is called; nothing is cached, so a window manager that starts or
// stops later is seen.
bool XConnection::HasWindowManager() {
  xcb_window_t check = XCB_WINDOW_NONE;
  if (!xcb_ewmh_get_supporting_wm_check_reply(
          &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, Root()), &check, nullptr)) {
    return false;
  }
  // A stale property outlives its manager; the check window must name itself too.
  xcb_window_t self = XCB_WINDOW_NONE;
  return xcb_ewmh_get_supporting_wm_check_reply(
             &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, check), &self, nullptr) &&
         self == check;
}

bool XConnection::HasCompositor() {
  // An atom that could not be interned means no owner can be asked for, so no round trip is made.
  if (atoms_.CompositorSelection == XCB_ATOM_NONE) return false;
  auto owner = GetReply<xcb_get_selection_owner_reply_t>(
      connection_, xcb_get_selection_owner_reply,
      xcb_get_selection_owner(connection_, atoms_.CompositorSelection));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

// Not deduplicated: a listener added twice gets each event twice, and RemoveListener's erase takes
// out every copy.
void XConnection::AddListener(IEventListener* listener) { listeners_.push_back(listener); }

void XConnection::RemoveListener(IEventListener* listener) { std::erase(listeners_, listener); }

// Without `readable` it takes only what xcb has already buffered, which never touches the socket.
XcbPtr<xcb_generic_event_t> XConnection::NextEvent(bool& readable) {
  if (queued_) return std::move(queued_);
  if (!readable) return XcbPtr<xcb_generic_event_t>(xcb_poll_for_queued_event(connection_));
  // One read takes in everything that has arrived; reading again once it is
  // handed out would only come back empty, a system call in every frame.
  readable = false;
  return XcbPtr<xcb_generic_event_t>(xcb_poll_for_event(connection_));
}

int XConnection::FileDescriptor() const {
  // A dead socket would wake poll() at once, forever.
  return Failed() ? -1 : xcb_get_file_descriptor(connection_);
}

// Called by the loop each turn, with `readable` telling whether the socket has data.
void XConnection::DispatchPending(bool readable) {
  // One event at a time: a handler may run a loop of its own (a menu), which
  // must go on with the events that follow, in order, rather than leave them
  // to be handed out late when it returns.
  while (XcbPtr<xcb_generic_event_t> event = NextEvent(readable)) {
    // Runs before the motion check, so even a skipped motion still updates LastTime.
    NoteTime(*event);
    // Only where the pointer is now matters to a drag, so a move that is
    // followed by another one is skipped.
    if ((event->response_type & 0x7F) == XCB_MOTION_NOTIFY) {
      if (!queued_) queued_.reset(xcb_poll_for_queued_event(connection_));
      if (queued_ && (queued_->response_type & 0x7F) == XCB_MOTION_NOTIFY) continue;
    }
    Dispatch(*event);
  }
  // After a loss listeners get ConnectionLost and no EventsHandled.
  if (Failed()) {
    ReportLoss();
    return;
  }
  // Copied and rechecked for the same reason as in Dispatch; a listener's exception goes to the
  // loop so the rest are still told.
  const std::vector<IEventListener*> listeners = listeners_;
  for (IEventListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    try {
      listener->EventsHandled();
    } catch (...) {
      loop_.HandleException(std::current_exception());
    }
  }
}

// Each listener receives every event and picks its own; one that throws does not stop the rest.
void XConnection::Dispatch(const xcb_generic_event_t& event) {
  // A listener may go away while handling an event (its window is destroyed).
  const std::vector<IEventListener*> listeners = listeners_;
  for (IEventListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    try {
      listener->HandleEvent(event);
    } catch (...) {
      loop_.HandleException(std::current_exception());
    }
  }
}

// Button and motion events keep their time at the same offset, so one cast serves both; property
// events keep it elsewhere and need their own.
void XConnection::NoteTime(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      lastTime_ = reinterpret_cast<const xcb_button_press_event_t&>(event).time;
      break;
    case XCB_PROPERTY_NOTIFY:
      lastTime_ = reinterpret_cast<const xcb_property_notify_event_t&>(event).time;
      break;
    default:
      break;
  }
}

// Runs once however many turns see the failed connection. Listeners are copied because a
// ConnectionLost handler may remove itself.
void XConnection::ReportLoss() {
  if (lossReported_) return;
  lossReported_ = true;
  std::fprintf(stderr, "%s: the connection to the X display was lost\n", kProgramName);
  const std::vector<IEventListener*> listeners = listeners_;
  for (IEventListener* listener : listeners) listener->ConnectionLost();
}

// Sets the root's mask outright; the flag keeps it to one request.
void XConnection::WatchRoot() {
  if (watchingRoot_) return;
  watchingRoot_ = true;
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, Root(), XCB_CW_EVENT_MASK, &mask);
}

// Every call appends, even with a mask already listed, so two identical calls need two Deselects
// before those events stop.
bool XConnection::SelectForeignEvents(xcb_window_t window, std::uint32_t mask, bool check) {
  foreignMasks_[window].push_back(mask);
  return ApplyForeignMask(window, check);
}

// An unknown window does nothing; an unknown mask still resends the combined mask. When the last
// request goes, a zero mask is sent and the entry is dropped.
void XConnection::DeselectForeignEvents(xcb_window_t window, std::uint32_t mask) {
  const auto found = foreignMasks_.find(window);
  if (found == foreignMasks_.end()) return;
  std::vector<std::uint32_t>& masks = found->second;
  if (const auto one = std::find(masks.begin(), masks.end(), mask); one != masks.end()) {
    masks.erase(one);
  }
  ApplyForeignMask(window, false);
  if (masks.empty()) foreignMasks_.erase(found);
}

// The union of what every request still asks; e.g. property-change and structure-notify requests
// give both bits.
bool XConnection::ApplyForeignMask(xcb_window_t window, bool check) {
  std::uint32_t mask = 0;
  for (const std::uint32_t asked : foreignMasks_[window]) mask |= asked;
  const xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
  if (!check) {
    // The window may be gone by now: its error is of no interest to anyone.
    xcb_discard_reply(connection_, cookie.sequence);
    return true;
  }
  // Waits for the server's answer, a full round trip, and frees the error it returns.
  if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
    std::free(error);
    return false;
  }
  return true;
}

// Needs RandR 1.2 or later, whose notices these are; the flag keeps it to one request.
void XConnection::WatchRandr() {
  if (watchingRandr_ || !HasRandrCrtcs()) return;
  watchingRandr_ = true;
  xcb_randr_select_input(connection_, Root(),
                         XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                             XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
}

// True when the loop should go again without waiting. Until the loss is reported, a failed flush
// returns true so the next DispatchPending sees Failed(). Otherwise an event already sitting in
// xcb's buffer is moved to queued_ and reported, since polling the socket would not wake for data
// that has already been read.
bool XConnection::FlushAndCheckPending() {
  // After a failed flush the next turn must come at once to notice the loss.
  if (xcb_flush(connection_) <= 0) return !lossReported_;
  if (!queued_) queued_.reset(xcb_poll_for_queued_event(connection_));
  return queued_ != nullptr;
}

}  // namespace ui::x11
