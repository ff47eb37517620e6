/*
 * Writes the ICCCM and EWMH properties a window manager reads when it takes a window on.
 * DescribeTopLevel sets names, owner process, hints, manager state and icon on one window, in that
 * order. DescribePopupMenu sets only the names and the popup-menu type. SetSizeHints is also used
 * on its own to tell the manager a new place and size. Each property change is only queued on the
 * connection here; nothing is flushed.
 */
#include "ui/x11/window_properties.h"

#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ui/render/premultiplied.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

// A position of our own choosing and a size only the program changes.
void SetSizeHints(XConnection& connection, xcb_window_t window, const TRect& bounds) {
  // Zeroed so that only the fields whose flags the setters below turn on count.
  xcb_size_hints_t size{};
  // The 1 marks the position as chosen by the user, which managers are to honour rather than place
  // the window themselves.
  xcb_icccm_size_hints_set_position(&size, 1, bounds.X, bounds.Y);
  // Equal minimum and maximum sizes leave the manager no size to offer the user.
  xcb_icccm_size_hints_set_min_size(&size, bounds.Width, bounds.Height);
  xcb_icccm_size_hints_set_max_size(&size, bounds.Width, bounds.Height);
  // North-west gravity keeps the top-left corner as the reference point when the manager adds a
  // frame.
  xcb_icccm_size_hints_set_win_gravity(&size, XCB_GRAVITY_NORTH_WEST);
  xcb_icccm_set_wm_normal_hints(connection.Get(), window, &size);
}

namespace {

// The layout of _MOTIF_WM_HINTS, which managers still read for "no frame".
struct MotifWmHints {
  std::uint32_t Flags;
  std::uint32_t Functions;
  std::uint32_t Decorations;
  std::int32_t InputMode;
  std::uint32_t Status;
};
// Bit 1 of Flags makes Decorations count, and Decorations 0 asks for no frame.
constexpr std::uint32_t kMotifHintsDecorations = 1u << 1;

void SetNames(XConnection& connection, xcb_window_t window, const TopLevelDescription& d) {
  xcb_connection_t* c = connection.Get();
  // WM_NAME as a Latin-1 STRING, for managers that read only ICCCM names.
  xcb_icccm_set_wm_name(c, window, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(d.Title.size()),
                        d.Title.data());
  // _NET_WM_NAME carries the same title as UTF-8.
  xcb_ewmh_set_wm_name(&connection.Ewmh(), window, static_cast<std::uint32_t>(d.Title.size()),
                       d.Title.data());
  // WM_CLASS is two strings, each ended by a NUL.
  std::string wmClass = d.InstanceName;
  wmClass.push_back('\0');
  // For instance "a" and class "B" this builds "a\0B\0", and all 4 bytes, both NULs included, are
  // sent.
  wmClass += d.ClassName;
  wmClass.push_back('\0');
  xcb_icccm_set_wm_class(c, window, static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
}

void SetOwnerProcess(XConnection& connection, xcb_window_t window) {
  xcb_ewmh_set_wm_pid(&connection.Ewmh(), window, static_cast<std::uint32_t>(getpid()));
  // A pid means something only together with the machine it runs on.
  char host[HOST_NAME_MAX + 1] = {};
  // Passing one byte less than the buffer keeps its last byte zero, so the name stays terminated
  // even if it is cut. On failure, WM_CLIENT_MACHINE is left unset.
  if (gethostname(host, sizeof(host) - 1) == 0) {
    xcb_icccm_set_wm_client_machine(
        connection.Get(), window, XCB_ATOM_STRING, 8,
        static_cast<std::uint32_t>(std::char_traits<char>::length(host)), host);
  }
}

void SetHints(XConnection& connection, xcb_window_t window, const TopLevelDescription& d) {
  xcb_connection_t* c = connection.Get();
  xcb_icccm_wm_hints_t hints{};
  // The input hint lets the manager give the window keyboard focus, and the normal state maps it
  // shown rather than iconified.
  xcb_icccm_wm_hints_set_input(&hints, 1);
  xcb_icccm_wm_hints_set_normal(&hints);
  xcb_icccm_set_wm_hints(c, window, &hints);

  SetSizeHints(connection, window, d.Bounds);

  // Only WM_DELETE_WINDOW is offered, so a close request arrives as a client message the program
  // can handle.
  xcb_atom_t protocols[] = {connection.Atoms().WmDeleteWindow};
  xcb_icccm_set_wm_protocols(c, window, connection.Ewmh().WM_PROTOCOLS, 1, protocols);
}

void SetManagerState(XConnection& connection, xcb_window_t window, const TopLevelDescription& d) {
  xcb_ewmh_connection_t& ewmh = connection.Ewmh();
  xcb_atom_t type[] = {ewmh._NET_WM_WINDOW_TYPE_NORMAL};
  xcb_ewmh_set_wm_window_type(&ewmh, window, 1, type);
  // Set before mapping, so the window is in the top band from its first frame.
  if (d.StayOnTop) {
    xcb_atom_t state[] = {ewmh._NET_WM_STATE_ABOVE};
    xcb_ewmh_set_wm_state(&ewmh, window, 1, state);
  }
  // The atom is XCB_ATOM_NONE when the server does not know it; the property is then skipped.
  if (connection.Atoms().MotifWmHints != XCB_ATOM_NONE) {
    const MotifWmHints motif{kMotifHintsDecorations, 0, 0, 0, 0};
    // Five 32-bit items, matching the five fields of MotifWmHints.
    xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window,
                        connection.Atoms().MotifWmHints, connection.Atoms().MotifWmHints, 32, 5,
                        &motif);
  }
}

void SetIcon(XConnection& connection, xcb_window_t window, const TWindowIcon& icon) {
  // With no pictures the property is not set at all.
  if (icon.empty()) return;
  // _NET_WM_ICON: for each picture its width, height, then straight-alpha ARGB.
  std::vector<std::uint32_t> data;
  for (const TIconImage& image : icon) {
    data.push_back(static_cast<std::uint32_t>(image.Width));
    data.push_back(static_cast<std::uint32_t>(image.Height));
    // Icon pixels are held premultiplied, but _NET_WM_ICON wants straight alpha. For a 2×2 and a
    // 1×1 picture the data holds 2+4+2+1 = 9 cardinals.
    for (std::uint32_t pixel : image.Pixels) data.push_back(Unpremultiplied(pixel));
  }
  xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window,
                      connection.Ewmh()._NET_WM_ICON, XCB_ATOM_CARDINAL, 32,
                      static_cast<std::uint32_t>(data.size()), data.data());
}

}  // namespace

void DescribeTopLevel(XConnection& connection, xcb_window_t window,
                      const TopLevelDescription& description) {
  SetNames(connection, window, description);
  SetOwnerProcess(connection, window);
  SetHints(connection, window, description);
  SetManagerState(connection, window, description);
  SetIcon(connection, window, description.Icon);
}

void DescribePopupMenu(XConnection& connection, xcb_window_t window,
                       const TopLevelDescription& description) {
  // Compositors give menus their own look (shadow, no fade) by this type.
  SetNames(connection, window, description);
  // A popup gets no owner process, hints or icon: nothing manages it.
  xcb_atom_t type[] = {connection.Ewmh()._NET_WM_WINDOW_TYPE_POPUP_MENU};
  xcb_ewmh_set_wm_window_type(&connection.Ewmh(), window, 1, type);
}

}  // namespace ui::x11
