#pragma once
/// The one connection to the X server: the screen, interned atoms, the
/// extensions the windows use, and the event source the loop
/// waits on. Windows listen to it for their events.

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/loop/event_loop.h"
#include "ui/x11/xcb_ptr.h"

namespace ui::x11 {

/// Receives every event of the connection; each listener picks its own.
class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual void HandleEvent(const xcb_generic_event_t& event) = 0;
  /// The server went away; nothing sent from now on arrives.
  virtual void ConnectionLost() {}
  /// Every event that had arrived in this turn of the loop is handled.
  virtual void EventsHandled() {}
};

/// Atoms that EWMH does not cover, interned once at connection.
struct ExtraAtoms {
  xcb_atom_t WmDeleteWindow = XCB_ATOM_NONE;
  xcb_atom_t MotifWmHints = XCB_ATOM_NONE;
  xcb_atom_t CompositorSelection = XCB_ATOM_NONE;  // _NET_WM_CM_S<screen>
  // Where desktops publish their picture of the root window.
  xcb_atom_t RootPixmap = XCB_ATOM_NONE;      // _XROOTPMAP_ID
  xcb_atom_t EsetrootPixmap = XCB_ATOM_NONE;  // ESETROOT_PMAP_ID
};

class XConnection final : public IEventSource {
 public:
  /// The program's connection, opened on first use (DISPLAY) and registered
  /// with `loop`; it closes when the last holder lets go.
  /// Throws std::runtime_error when there is no display to talk to.
  static std::shared_ptr<XConnection> Acquire(IEventLoop& loop);

  XConnection(IEventLoop& loop, const char* displayName);
  ~XConnection() override;
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  xcb_connection_t* Get() const { return connection_; }
  xcb_screen_t* Screen() const { return screen_; }
  int ScreenNumber() const { return screenNumber_; }
  xcb_window_t Root() const { return screen_->root; }
  xcb_ewmh_connection_t& Ewmh() { return ewmh_; }
  const ExtraAtoms& Atoms() const { return atoms_; }
  IEventLoop& Loop() const { return loop_; }

  bool HasShape() const { return shapeEventBase_ >= 0; }
  int ShapeEventBase() const { return shapeEventBase_; }
  /// Whether a window's input area can be shaped apart from what it shows.
  bool HasInputShape() const { return hasInputShape_; }
  bool HasXFixes() const { return xfixesEventBase_ >= 0; }
  int XFixesEventBase() const { return xfixesEventBase_; }
  bool HasRandrMonitors() const { return hasRandrMonitors_; }
  /// RandR 1.2 or later: CRTCs, their modes' timings, and change notices.
  bool HasRandrCrtcs() const { return randrEventBase_ >= 0; }
  int RandrEventBase() const { return randrEventBase_; }
  bool HasScreenSaver() const { return screenSaverEventBase_ >= 0; }
  int ScreenSaverEventBase() const { return screenSaverEventBase_; }
  bool HasDpms() const { return hasDpms_; }
  bool HasShm() const { return hasShm_; }
  int ShmEventBase() const { return shmEventBase_; }
  /// Whether the server shares this machine's memory (a local socket).
  bool IsLocal() const { return isLocal_; }
  bool Failed() const { return xcb_connection_has_error(connection_) != 0; }

  /// Whether a window manager is running (it names itself on the root window).
  bool HasWindowManager();
  /// Whether someone owns the compositing manager selection of our screen.
  bool HasCompositor();
  /// The server time of the last event that carried one.
  xcb_timestamp_t LastTime() const { return lastTime_; }

  /// Asks for the root window's property changes and size changes; once.
  void WatchRoot();
  /// Asks for RandR's notices of screen, CRTC and output changes; once. One
  /// place for it, since each selection replaces this client's last one.
  void WatchRandr();

  /// Asks for `mask`'s events of another program's window (the settings
  /// manager's, the active window). The server keeps one mask per client and
  /// window, so every part of the program asks here: each gets its events
  /// until it lets go, whoever else watches the same window, even one that
  /// went and whose number the server has given to another. With `check`,
  /// false when the window is gone.
  bool SelectForeignEvents(xcb_window_t window, std::uint32_t mask, bool check = false);
  /// Lets go of what one SelectForeignEvents of `mask` asked for.
  void DeselectForeignEvents(xcb_window_t window, std::uint32_t mask);

  void AddListener(IEventListener* listener);
  void RemoveListener(IEventListener* listener);

  // IEventSource
  int FileDescriptor() const override;
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override;

 private:
  void QueryExtensions();
  /// Sets our mask on `window` to what every part still asks of it.
  bool ApplyForeignMask(xcb_window_t window, bool check);
  void InternAtoms();
  /// The event looked ahead at first, then whatever has arrived; null when
  /// none. Reads the socket at most once while `readable`, and clears it then.
  XcbPtr<xcb_generic_event_t> NextEvent(bool& readable);
  void Dispatch(const xcb_generic_event_t& event);
  void NoteTime(const xcb_generic_event_t& event);
  void ReportLoss();

  IEventLoop& loop_;
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screenNumber_ = 0;
  xcb_ewmh_connection_t ewmh_{};
  bool ewmhReady_ = false;
  ExtraAtoms atoms_;
  int shapeEventBase_ = -1;
  bool hasInputShape_ = false;
  int xfixesEventBase_ = -1;
  bool hasRandrMonitors_ = false;
  int randrEventBase_ = -1;
  int screenSaverEventBase_ = -1;
  bool hasDpms_ = false;
  bool hasShm_ = false;
  int shmEventBase_ = -1;
  bool isLocal_ = false;
  bool lossReported_ = false;
  bool watchingRoot_ = false;
  bool watchingRandr_ = false;
  xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
  XcbPtr<xcb_generic_event_t> queued_;
  std::vector<IEventListener*> listeners_;
  // What each part of the program asked of other programs' windows.
  std::map<xcb_window_t, std::vector<std::uint32_t>> foreignMasks_;
};

/// A request's reply, or null when the request failed; any error is dropped.
template <typename Reply, typename Cookie, typename ReplyFunction>
XcbPtr<Reply> GetReply(xcb_connection_t* connection, ReplyFunction replyFunction, Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  XcbPtr<Reply> reply(replyFunction(connection, cookie, &error));
  std::free(error);
  return reply;
}

}  // namespace ui::x11
