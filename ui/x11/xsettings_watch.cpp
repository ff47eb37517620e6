/*
 * Follows whichever client owns this screen's XSettings selection and reports its animation and
 * DPI settings. The constructor interns three atoms, then either asks XFixes for owner-change
 * notices or watches the root for MANAGER messages, and calls FollowOwner. FollowOwner moves event
 * selection to the current owner's window and calls ReadSettings, which reports even when there is
 * no owner. HandleEvent routes owner changes back to FollowOwner and changes of the settings
 * property to ReadSettings.
 */
#include "ui/x11/xsettings_watch.h"

#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "ui/settings/display_scale.h"
#include "ui/settings/xsettings.h"

namespace ui::x11 {
namespace {

// Property changes carry new settings, and structure notices carry the destruction of the owner's
// window.
constexpr std::uint32_t kOwnerEvents =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Any failure yields XCB_ATOM_NONE, which the constructor treats as no XSettings support.
xcb_atom_t Intern(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  auto reply = GetReply<xcb_intern_atom_reply_t>(c, xcb_intern_atom_reply, cookie);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const std::string& name) {
  // only_if_exists is 0, so the server creates the atom if no client has done so yet.
  return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
}

}  // namespace

XSettingsWatch::XSettingsWatch(XConnection& connection, TDesktopMotion* motion,
                               std::function<void(std::optional<std::int32_t>)> dpiChanged)
    : connection_(connection), motion_(motion), dpiChanged_(std::move(dpiChanged)) {
  xcb_connection_t* c = connection_.Get();
  // All three requests are sent before any reply is awaited, so the server is waited on once.
  const auto selectionCookie =
      AskAtom(c, "_XSETTINGS_S" + std::to_string(connection_.ScreenNumber()));
  const auto settingsCookie = AskAtom(c, "_XSETTINGS_SETTINGS");
  const auto managerCookie = AskAtom(c, "MANAGER");
  selection_ = Intern(c, selectionCookie);
  settings_ = Intern(c, settingsCookie);
  manager_ = Intern(c, managerCookie);
  // Without these atoms nothing is watched, but ReadSettings still reports once with no owner: no
  // DPI and no wish for still animations.
  if (selection_ == XCB_ATOM_NONE || settings_ == XCB_ATOM_NONE) {
    ReadSettings();
    return;
  }
  connection_.AddListener(this);
  if (connection_.HasXFixes()) {
    // The server tells of every new owner, and of the owner's end.
    xcb_xfixes_select_selection_input(c, connection_.Root(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  } else {
    // A new manager says so to the root window; the old one's window is destroyed.
    connection_.WatchRoot();
  }
  FollowOwner();
}

XSettingsWatch::~XSettingsWatch() {
  if (owner_ != XCB_WINDOW_NONE) connection_.DeselectForeignEvents(owner_, kOwnerEvents);
  connection_.RemoveListener(this);
}

void XSettingsWatch::FollowOwner() {
  xcb_connection_t* c = connection_.Get();
  auto owner = GetReply<xcb_get_selection_owner_reply_t>(c, xcb_get_selection_owner_reply,
                                                         xcb_get_selection_owner(c, selection_));
  // The old owner is deselected before owner_ is replaced, because its ID is lost afterwards.
  if (owner_ != XCB_WINDOW_NONE) connection_.DeselectForeignEvents(owner_, kOwnerEvents);
  owner_ = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
  // The owner's window may be gone already; then the server refuses, and
  // the next owner will be told of.
  if (owner_ != XCB_WINDOW_NONE && !connection_.SelectForeignEvents(owner_, kOwnerEvents, true)) {
    connection_.DeselectForeignEvents(owner_, kOwnerEvents);
    owner_ = XCB_WINDOW_NONE;
  }
  // Settings are re-read on every owner change, including a change to no owner, which reports them
  // unset.
  ReadSettings();
}

void XSettingsWatch::ReadSettings() {
  std::optional<std::int32_t> enabled;
  std::optional<std::int32_t> dpi;
  if (owner_ != XCB_WINDOW_NONE) {
    xcb_connection_t* c = connection_.Get();
    // One byte more than the largest property taken, in 32-bit units: a
    // larger one leaves bytes after and is refused whole.
    constexpr std::uint32_t kWords = kXSettingsMaxBytes / 4 + 1;
    auto reply = GetReply<xcb_get_property_reply_t>(
        c, xcb_get_property_reply, xcb_get_property(c, 0, owner_, settings_, settings_, 0, kWords));
    // The type must be the settings atom itself and the format 8-bit. For example, if the limit
    // were 64 bytes, 17 words would be asked, and a 70-byte property would leave bytes_after 2 and
    // yield nothing.
    if (reply && reply->type == settings_ && reply->format == 8 && reply->bytes_after == 0) {
      const int length = xcb_get_property_value_length(reply.get());
      const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
      if (length > 0 && bytes != nullptr) {
        const std::span<const std::uint8_t> data(bytes, static_cast<std::size_t>(length));
        enabled = XSettingsInteger(data, kEnableAnimationsSetting);
        dpi = XSettingsInteger(data, kXftDpiSetting);
      }
    }
  }
  // Still animations are reported only for an explicit 0. An unset or nonzero value, or no
  // manager, reports false.
  if (motion_ != nullptr) motion_->Report(TMotionSource::XSettings, enabled && *enabled == 0);
  if (dpiChanged_) dpiChanged_(dpi);
}

void XSettingsWatch::HandleEvent(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7F;
  // XFixes notices return here whatever their selection, so they never reach the core cases below.
  if (connection_.HasXFixes() &&
      type == connection_.XFixesEventBase() + XCB_XFIXES_SELECTION_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    if (notify.selection == selection_) FollowOwner();
    return;
  }
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      // Property notices for other windows, or for other properties of the owner, are ignored.
      if (owner_ != XCB_WINDOW_NONE && notify.window == owner_ && notify.atom == settings_) {
        ReadSettings();
      }
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (owner_ != XCB_WINDOW_NONE && notify.window == owner_) FollowOwner();
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      // A manager announcing itself puts the selection atom in data32[1] of a 32-bit MANAGER
      // message to the root. Messages for other selections are ignored.
      if (manager_ != XCB_ATOM_NONE && message.type == manager_ && message.format == 32 &&
          message.data.data32[1] == selection_) {
        FollowOwner();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace ui::x11
