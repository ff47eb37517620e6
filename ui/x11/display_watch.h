#pragma once
/// Notices every change of the displays that a window must follow: RandR's
/// screen, CRTC and output changes (monitors laid out with RandR 1.5 too),
/// and the desktop's work area. A mode switch sends several notices and the
/// window manager answers with more; the owner hears of them once, when the
/// turn's events are all handled.

#include <functional>

#include "ui/x11/connection.h"

namespace ui::x11 {

class DisplayWatch final : public IEventListener {
 public:
  DisplayWatch(XConnection& connection, std::function<void()> onChange);
  ~DisplayWatch() override;
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  void HandleEvent(const xcb_generic_event_t& event) override;
  void EventsHandled() override;

 private:
  bool IsDisplayChange(const xcb_generic_event_t& event) const;

  XConnection& connection_;
  std::function<void()> onChange_;
  bool changed_ = false;
};

}  // namespace ui::x11
