/*
 * Keeps the desktop scale current and tells windows when it moves. The constructor starts
 * listening, reads the root's RESOURCE_MANAGER and computes a first scale. Later, SetXSettingsDpi
 * or a property notice on the root refreshes one of the two sources and calls Update. Update picks
 * the settings value over the resources value over 1, and tells followers only when the result
 * differs.
 */
#include "ui/x11/desktop_scale_watch.h"

#include <string_view>

#include "ui/settings/display_scale.h"

namespace ui::x11 {
namespace {

// xrdb's whole database is a few KiB; more than this is not read.
constexpr std::uint32_t kResourceWords = 64 * 1024 / 4;

}  // namespace

DesktopScaleWatch::DesktopScaleWatch(XConnection& connection) : connection_(connection) {
  connection_.AddListener(this);
  // xrdb rewrites the root window's RESOURCE_MANAGER.
  connection_.WatchRoot();
  // The root is watched before this first read, so an xrdb change made after it still arrives as a
  // notice.
  ReadResources();
  Update();
}

DesktopScaleWatch::~DesktopScaleWatch() { connection_.RemoveListener(this); }

void DesktopScaleWatch::SetXSettingsDpi(std::optional<std::int32_t> value) {
  // A DPI the helper turns into no scale leaves this source empty, so the resources or 1 decide.
  fromSettings_ = value ? ScaleFromXSettingsDpi(*value) : std::nullopt;
  Update();
}

void DesktopScaleWatch::ReadResources() {
  xcb_connection_t* c = connection_.Get();
  auto reply = GetReply<xcb_get_property_reply_t>(
      c, xcb_get_property_reply,
      xcb_get_property(c, 0, connection_.Root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                       kResourceWords));
  // Cleared first, so a deleted property or an unusable reply falls back to the settings or 1.
  fromResources_.reset();
  if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) return;
  const int length = xcb_get_property_value_length(reply.get());
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  if (length <= 0 || text == nullptr) return;
  fromResources_ = ScaleFromXResources(std::string_view(text, static_cast<std::size_t>(length)));
}

void DesktopScaleWatch::Update() {
  // Example: settings 1.5 and resources 2 give 1.5; no settings and resources 2 give 2; neither
  // gives 1.
  const double scale = fromSettings_.value_or(fromResources_.value_or(1));
  // A rewrite of the resources that keeps the same Xft.dpi wakes no follower.
  if (scale == scale_) return;
  scale_ = scale;
  // A copy: a follower told of the change may make or end a window.
  const std::vector<IWindowEvents*> followers = followers_;
  for (IWindowEvents* events : followers) events->WindowScaleChanged(scale_);
}

void DesktopScaleWatch::HandleEvent(const xcb_generic_event_t& event) {
  // The top bit marks events sent by another client; masking lets those through as well.
  if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return;
  const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
  if (notify.window != connection_.Root() || notify.atom != XCB_ATOM_RESOURCE_MANAGER) return;
  ReadResources();
  Update();
}

}  // namespace ui::x11
