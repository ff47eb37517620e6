#include "ui/x11/display_watch.h"

#include <xcb/randr.h>

namespace ui::x11 {

DisplayWatch::DisplayWatch(XConnection& connection, std::function<void()> onChange)
    : connection_(connection), onChange_(std::move(onChange)) {
  connection_.WatchRoot();
  connection_.WatchRandr();
  connection_.AddListener(this);
}

DisplayWatch::~DisplayWatch() { connection_.RemoveListener(this); }

bool DisplayWatch::IsDisplayChange(const xcb_generic_event_t& event) const {
  const std::uint8_t type = event.response_type & 0x7F;
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
    // The work area is per desktop, so a switch of desktops can change it too.
    return e.window == connection_.Root() &&
           (e.atom == ewmh._NET_WORKAREA || e.atom == ewmh._NET_CURRENT_DESKTOP);
  }
  if (type == XCB_CONFIGURE_NOTIFY) {
    // The root's own size: a server without RandR's notices still says this.
    return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window ==
           connection_.Root();
  }
  return connection_.HasRandrCrtcs() &&
         (type == connection_.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
          type == connection_.RandrEventBase() + XCB_RANDR_NOTIFY);
}

void DisplayWatch::HandleEvent(const xcb_generic_event_t& event) {
  if (IsDisplayChange(event)) changed_ = true;
}

void DisplayWatch::EventsHandled() {
  if (!changed_) return;
  changed_ = false;
  onChange_();
}

}  // namespace ui::x11
