/*
 * Turns a stored form description into live objects. Parse helpers convert setting text into typed
 * values and throw std::invalid_argument through Fail on bad text, while the Apply functions route
 * each key to the part of an object that owns it. LoadDescription works in passes: form settings,
 * then each component created under its parent with its own settings, then PopupMenu references,
 * form events, component events, and finally Loaded notifications. A parent must be listed before
 * its children, since it is looked up by name when the child is created.
 */
#include "ui/model/form_loader.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "ui/model/menus.h"
#include "ui/model/timer.h"

namespace ui {
namespace {

// Marked noreturn so that parse functions can end with a call to it and need no return value after
// it.
[[noreturn]] void Fail(std::string_view what, std::string_view detail) {
  throw std::invalid_argument(std::string(what) + ": " + std::string(detail));
}

float ParseFloat(std::string_view text) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "1.5px" and an empty string both fail rather than parsing
  // a prefix.
  if (ec != std::errc() || end != text.data() + text.size()) Fail("not a number", text);
  return value;
}

int ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) Fail("not an integer", text);
  return value;
}

bool ParseBool(std::string_view text) {
  if (text == "True") return true;
  if (text == "False") return false;
  Fail("not a boolean", text);
}

TBrushKind ParseBrushKind(std::string_view text) {
  if (text == "None") return TBrushKind::None;
  if (text == "Solid") return TBrushKind::Solid;
  if (text == "Gradient") return TBrushKind::Gradient;
  Fail("unknown brush kind", text);
}

TAlignLayout ParseAlign(std::string_view text) {
  if (text == "None") return TAlignLayout::None;
  if (text == "Client") return TAlignLayout::Client;
  if (text == "Center") return TAlignLayout::Center;
  Fail("unknown alignment", text);
}

TTextAlign ParseTextAlign(std::string_view text) {
  if (text == "Center") return TTextAlign::Center;
  if (text == "Leading") return TTextAlign::Leading;
  if (text == "Trailing") return TTextAlign::Trailing;
  Fail("unknown text alignment", text);
}

std::vector<TStyledSetting> ParseStyledSettings(std::string_view text) {
  std::vector<TStyledSetting> result;
  // Comma-separated names with no spaces. "Family,Size" gives Family then Size, an empty text
  // gives an empty list, a trailing comma is ignored, and an empty item such as in "Family,,Size"
  // fails.
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    if (item == "Family") result.push_back(TStyledSetting::Family);
    else if (item == "Size") result.push_back(TStyledSetting::Size);
    else if (item == "Style") result.push_back(TStyledSetting::Style);
    else if (item == "FontColor") result.push_back(TStyledSetting::FontColor);
    else if (item == "Other") result.push_back(TStyledSetting::Other);
    else Fail("unknown styled setting", item);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return result;
}

std::unique_ptr<TFmxObject> CreateByClassName(std::string_view className) {
  if (className == "TLayout") return std::make_unique<TLayout>();
  if (className == "TCircle") return std::make_unique<TCircle>();
  if (className == "TLabel") return std::make_unique<TLabel>();
  if (className == "TTimer") return std::make_unique<TTimer>();
  if (className == "TPopupMenu") return std::make_unique<TPopupMenu>();
  if (className == "TMenuItem") return std::make_unique<TMenuItem>();
  Fail("unknown component class", className);
}

// "Fill.Gradient.Points[1].Offset" -> index 1, field "Offset"
bool ApplyGradientPoint(TGradient& gradient, std::string_view key, std::string_view value) {
  // `key` arrives without its "Gradient." prefix.
  constexpr std::string_view kPrefix = "Points[";
  if (!key.starts_with(kPrefix)) return false;
  key.remove_prefix(kPrefix.size());
  const auto close = key.find("].");
  if (close == std::string_view::npos) return false;
  // "Points[1].Offset" yields "1" for the index and "Offset" for the field. A non-numeric index
  // throws.
  const int index = ParseInt(key.substr(0, close));
  // Indexes 0 to 16 are accepted, so the list never grows past 17 stops. Stops skipped over are
  // filled with zero colour and offset.
  if (index < 0 || index > 16) Fail("gradient point index out of range", key);
  if (gradient.Points.size() <= static_cast<std::size_t>(index)) gradient.Points.resize(index + 1);
  const std::string_view field = key.substr(close + 2);
  if (field == "Color") gradient.Points[index].Color = ParseColor(value);
  else if (field == "Offset") gradient.Points[index].Offset = ParseFloat(value);
  else return false;
  return true;
}

bool ApplyBrush(TBrush& brush, std::string_view key, std::string_view value) {
  // Returning false means the key is not a brush key, which lets the caller try other owners or
  // report it as unknown.
  if (key == "Kind") brush.SetKind(ParseBrushKind(value));
  else if (key == "Color") brush.SetColor(ParseColor(value));
  else if (key == "Gradient.Style")
    brush.Gradient.Style = value == "Radial" ? TGradientStyle::Radial : TGradientStyle::Linear;
  else if (key.starts_with("Gradient.")) return ApplyGradientPoint(brush.Gradient, key.substr(9), value);
  else return false;
  return true;
}

bool ApplyControl(TControl& c, std::string_view key, std::string_view value) {
  if (key == "Align") c.SetAlign(ParseAlign(value));
  else if (key == "Width") c.SetWidth(ParseFloat(value));
  else if (key == "Height") c.SetHeight(ParseFloat(value));
  else if (key == "HitTest") c.HitTest = ParseBool(value);
  else if (key == "Visible") c.Visible = ParseBool(value);
  else if (key == "Opacity") c.Opacity = ParseFloat(value);
  else return false;
  return true;
}

bool ApplyShape(TShape& s, std::string_view key, std::string_view value) {
  if (key.starts_with("Fill.")) return ApplyBrush(s.Fill, key.substr(5), value);
  // Thickness belongs only to the stroke, so it is matched before the general Stroke. keys are
  // passed on as brush keys.
  if (key == "Stroke.Thickness") {
    s.Stroke.Thickness = ParseFloat(value);
    return true;
  }
  if (key.starts_with("Stroke.")) return ApplyBrush(s.Stroke, key.substr(7), value);
  return false;
}

bool ApplyLabel(TLabel& l, std::string_view key, std::string_view value) {
  TTextSettings& t = l.TextSettings;
  if (key == "Text") l.SetText(std::string(value));
  else if (key == "TextSettings.Font.Family") t.Font.Family = value;
  else if (key == "TextSettings.Font.Size") t.Font.Size = ParseFloat(value);
  else if (key == "TextSettings.HorzAlign") t.HorzAlign = ParseTextAlign(value);
  else if (key == "TextSettings.VertAlign") t.VertAlign = ParseTextAlign(value);
  else if (key == "TextSettings.WordWrap") t.WordWrap = ParseBool(value);
  else if (key == "StyledSettings") l.StyledSettings = ParseStyledSettings(value);
  else return false;
  return true;
}

void ApplySetting(TCustomForm& form, TFmxObject& object, std::string_view key,
                  std::string_view value) {
  bool applied = false;
  // The most specific type is tried first, then shape, then plain control, and each later step
  // runs only if no earlier one took the key.
  if (auto* label = dynamic_cast<TLabel*>(&object)) applied = ApplyLabel(*label, key, value);
  if (auto* shape = dynamic_cast<TShape*>(&object); shape && !applied)
    applied = ApplyShape(*shape, key, value);
  if (auto* control = object.AsControl(); control && !applied)
    applied = ApplyControl(*control, key, value);
  if (auto* timer = dynamic_cast<TTimer*>(&object)) {
    // "Enabled" on a timer goes to the timer. A timer that is also a control would have had the
    // key refused by ApplyControl, which has no Enabled branch.
    if (key == "Interval") timer->SetInterval(static_cast<unsigned>(ParseInt(value))), applied = true;
    else if (key == "Enabled") timer->SetEnabled(ParseBool(value)), applied = true;
  }
  if (auto* item = dynamic_cast<TMenuItem*>(&object); item && key == "Text") {
    item->Text = value;
    applied = true;
  }
  // Reached only in LoadDescription's second pass. The named component must already exist and must
  // be a popup menu.
  if (key == "PopupMenu" && object.AsControl()) {
    auto* menu = dynamic_cast<TPopupMenu*>(form.FindComponent(value));
    if (menu == nullptr) Fail("no popup menu named", value);
    object.AsControl()->PopupMenu = menu;
    applied = true;
  }
  // Any key that none of the branches took, including one the object's type does not support, ends
  // loading with an error naming the object.
  if (!applied) Fail("unknown setting of " + object.Name, key);
}

void ApplyFormSetting(TCustomForm& form, std::string_view key, std::string_view value) {
  if (key == "Caption") form.Caption = value;
  else if (key == "ClientWidth") form.SetClientSize(ParseInt(value), form.ClientHeight());
  else if (key == "ClientHeight") form.SetClientSize(form.ClientWidth(), ParseInt(value));
  else if (key == "Position")
    form.Position = value == "ScreenCenter" ? TFormPosition::ScreenCenter : TFormPosition::Designed;
  else if (key == "FormStyle")
    form.FormStyle = value == "StayOnTop" ? TFormStyle::StayOnTop : TFormStyle::Normal;
  else if (key == "Transparency") form.Transparency = ParseBool(value);
  else if (key == "Fill.Kind") form.FillKind = ParseBrushKind(value);
  else if (key == "Fill.Color") form.FillColor = ParseColor(value);
  else if (key == "Left") form.Left = ParseInt(value);
  else if (key == "Top") form.Top = ParseInt(value);
  else Fail("unknown form setting", key);
}

void BindEvent(TFmxObject& object, std::string_view event, std::string_view handler,
               IEventBinder& binder) {
  // Each event name is accepted only on the type that has it; OnMouseDown goes to any control.
  if (auto* timer = dynamic_cast<TTimer*>(&object); timer && event == "OnTimer") {
    timer->OnTimer = binder.NotifyHandler(handler);
  } else if (auto* item = dynamic_cast<TMenuItem*>(&object); item && event == "OnClick") {
    item->OnClick = binder.NotifyHandler(handler);
  } else if (auto* control = object.AsControl(); control && event == "OnMouseDown") {
    control->OnMouseDown = binder.MouseHandler(handler);
  } else {
    Fail("unknown event of " + object.Name, event);
  }
}

void NotifyLoaded(TFmxObject& object) {
  // Children are notified before their parent, so a parent's Loaded sees children that are already
  // loaded.
  for (const auto& child : object.Children()) NotifyLoaded(*child);
  object.Loaded();
}

}  // namespace

TAlphaColor ParseColor(std::string_view text) {
  // Requires exactly an 'x' followed by eight hexadecimal digits; anything else fails.
  if (text.size() != 9 || text[0] != 'x') Fail("not a colour", text);
  TAlphaColor value = 0;
  auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) Fail("not a colour", text);
  return value;
}

void LoadDescription(TCustomForm& form, std::span<const TSetting> formSettings,
                     std::span<const TSetting> formEvents,
                     std::span<const TComponentDescription> components, IEventBinder& binder) {
  for (const auto& [key, value] : formSettings) ApplyFormSetting(form, key, value);
  for (const auto& d : components) {
    TFmxObject* parent = d.ParentName.empty() ? &form : form.FindComponent(d.ParentName);
    if (parent == nullptr) Fail("parent not found for " + std::string(d.Name), d.ParentName);
    auto object = CreateByClassName(d.ClassName);
    object->Name = d.Name;
    // The object is named before it is added, so later descriptions can find it as a parent by
    // that name.
    TFmxObject& added = parent->AddObject(std::move(object));
    for (const auto& [key, value] : d.Settings) {
      // PopupMenu is held back because the menu it names may be described later.
      if (key != "PopupMenu") ApplySetting(form, added, key, value);
    }
  }
  // References to other components resolve once every component exists.
  for (const auto& d : components) {
    for (const auto& [key, value] : d.Settings) {
      // Every component named here was created in the first pass, so the lookup finds it.
      if (key == "PopupMenu") ApplySetting(form, *form.FindComponent(d.Name), key, value);
    }
  }
  for (const auto& [event, handler] : formEvents) {
    // OnCreate is the only form event accepted; if it is listed more than once, the last handler
    // wins.
    if (event != "OnCreate") Fail("unknown form event", event);
    form.OnCreate = binder.NotifyHandler(handler);
  }
  for (const auto& d : components) {
    TFmxObject* object = form.FindComponent(d.Name);
    // Events are bound after every setting is applied, so no handler is attached while settings
    // are still being applied.
    for (const auto& [event, handler] : d.Events) BindEvent(*object, event, handler, binder);
  }
  // Runs last, once every setting, reference and handler is in place.
  NotifyLoaded(form);
}

}  // namespace ui
