#pragma once
/// Builds a form's component tree from its stored description: components by
/// class name, settings by property name, events bound by handler name.

#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "ui/model/controls.h"
#include "ui/model/form_base.h"

namespace ui {

using TSetting = std::pair<std::string_view, std::string_view>;

/// One component of a description. Settings and events apply in the order given.
struct TComponentDescription {
  std::string_view Name;
  std::string_view ClassName;
  std::string_view ParentName;  // empty: the form itself
  std::span<const TSetting> Settings;
  std::span<const TSetting> Events;  // event name -> handler name
};

/// The form's handlers, found by name. A name the form does not have is an error.
class IEventBinder {
 public:
  virtual ~IEventBinder() = default;
  virtual TNotifyEvent NotifyHandler(std::string_view name) = 0;
  virtual TMouseEvent MouseHandler(std::string_view name) = 0;
};

/// Applies `formSettings` to the form, creates `components` in order under
/// their parents, binds events, then tells every object it has been loaded.
/// Throws std::invalid_argument for anything the description gets wrong.
void LoadDescription(TCustomForm& form, std::span<const TSetting> formSettings,
                     std::span<const TSetting> formEvents,
                     std::span<const TComponentDescription> components, IEventBinder& binder);

/// Parses a colour written as xAARRGGBB.
TAlphaColor ParseColor(std::string_view text);

}  // namespace ui
