#pragma once
/// The object tree: named objects that own their children, with properties
/// that can be found by name at run time (for animations).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/types.h"

namespace ui {

/// Compares two names the way property and component names are matched: ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);

/// Something whose properties can be reached by name, one dotted step at a time.
class TPersistent {
 public:
  virtual ~TPersistent() = default;

  /// The object-valued property `name` ("Fill" of a shape), or nullptr.
  virtual TPersistent* ObjectProperty(std::string_view name);
  virtual std::optional<float> GetFloatProperty(std::string_view name) const;
  /// False when there is no float property of that name.
  virtual bool SetFloatProperty(std::string_view name, float value);
  virtual std::optional<TAlphaColor> GetColorProperty(std::string_view name) const;
  /// False when there is no colour property of that name.
  virtual bool SetColorProperty(std::string_view name, TAlphaColor value);
};

/// A leaf property found from a dotted path such as "Fill.Color": the object
/// that holds it and its own name there.
struct TPropertyPath {
  TPersistent* Object = nullptr;
  std::string Name;
};

/// Walks `path` from `root` one dotted step at a time; nullopt if a step is missing.
std::optional<TPropertyPath> ResolvePropertyPath(TPersistent& root, std::string_view path);

class TControl;
class TCustomForm;

class TFmxObject;

/// What a component calls when something happens to it, handed itself.
using TNotifyEvent = std::function<void(TFmxObject* sender)>;

/// A named node of the tree. A parent owns its children and destroys them with itself.
class TFmxObject : public TPersistent {
 public:
  TFmxObject() = default;
  TFmxObject(const TFmxObject&) = delete;
  TFmxObject& operator=(const TFmxObject&) = delete;
  ~TFmxObject() override;

  std::string Name;

  TFmxObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TFmxObject>>& Children() const { return children_; }

  /// Takes ownership of `child` and appends it: the last child is painted on top.
  TFmxObject& AddObject(std::unique_ptr<TFmxObject> child);
  /// Gives up ownership of `child`; null if it is not a child of this object.
  std::unique_ptr<TFmxObject> RemoveObject(TFmxObject* child);

  /// This object or a descendant with the given name, or nullptr.
  TFmxObject* FindComponent(std::string_view name);

  /// The form at the root of the tree, or nullptr while the object is not placed in one.
  TCustomForm* Root();
  /// The object at the top of the tree: this one while it has no parent.
  TFmxObject& Topmost();

  /// Asks for `area`, in the top object's coordinates, to be drawn again. A
  /// form marks it; any other object at the top has nothing to draw on.
  virtual void InvalidateRect(const TRectF& /*area*/) {}
  /// Where aligned children lay themselves out inside an object that is not
  /// a control (a form: its client area); empty for others.
  virtual TRectF ChildArea() const { return {}; }

  /// Called once on every object after its stored description has been read.
  virtual void Loaded();
  virtual TControl* AsControl() { return nullptr; }

 protected:
  /// Tells a subclass that its parent changed, so it can realign or invalidate.
  virtual void ParentChanged() {}

 private:
  TFmxObject* parent_ = nullptr;
  std::vector<std::unique_ptr<TFmxObject>> children_;
};

}  // namespace ui
