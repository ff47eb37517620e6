/*
 * Gives the object tree its behaviour: case-blind name matching, empty property defaults for
 * subclasses to override, dotted paths walked through ObjectProperty, and parent links, where each
 * parent holds its children through unique_ptr and sets a child's parent pointer as it takes it
 * in.
 */
#include "ui/model/component.h"

#include <algorithm>
#include <cctype>


namespace ui {

// Case is folded byte by byte with std::tolower, so only single-byte letters match across case;
// different lengths never match.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

TPersistent* TPersistent::ObjectProperty(std::string_view) { return nullptr; }
std::optional<float> TPersistent::GetFloatProperty(std::string_view) const { return std::nullopt; }
bool TPersistent::SetFloatProperty(std::string_view, float) { return false; }
std::optional<TAlphaColor> TPersistent::GetColorProperty(std::string_view) const {
  return std::nullopt;
}
bool TPersistent::SetColorProperty(std::string_view, TAlphaColor) { return false; }

// Each dot moves one object down and the last segment stays the leaf's name: from a shape,
// "Fill.Color" gives the Fill brush with Name "Color". An empty path or a trailing dot gives
// nullopt, and "a..b" asks for an object named "".
std::optional<TPropertyPath> ResolvePropertyPath(TPersistent& root, std::string_view path) {
  TPersistent* object = &root;
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
    object = object->ObjectProperty(path.substr(0, dot));
    if (object == nullptr) return std::nullopt;
    path.remove_prefix(dot + 1);
  }
  if (path.empty()) return std::nullopt;
  return TPropertyPath{object, std::string(path)};
}

TFmxObject::~TFmxObject() {
  // Children go first, last-added first, so none outlives the parent it points to.
  while (!children_.empty()) children_.pop_back();
}

TFmxObject& TFmxObject::AddObject(std::unique_ptr<TFmxObject> child) {
  TFmxObject& added = *child;
  // The parent is set before ParentChanged runs, so the child can align itself within its new
  // parent.
  child->parent_ = this;
  children_.push_back(std::move(child));
  added.ParentChanged();
  return added;
}

std::unique_ptr<TFmxObject> TFmxObject::RemoveObject(TFmxObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<TFmxObject> removed = std::move(*it);
  children_.erase(it);
  removed->parent_ = nullptr;
  return removed;
}

// Depth first, this object before its children and children in the order added, so with repeated
// names the first found in that order wins.
TFmxObject* TFmxObject::FindComponent(std::string_view name) {
  if (SameText(Name, name)) return this;
  for (auto& child : children_) {
    if (TFmxObject* found = child->FindComponent(name)) return found;
  }
  return nullptr;
}

TFmxObject& TFmxObject::Topmost() {
  TFmxObject* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return *top;
}

void TFmxObject::Loaded() {}

}  // namespace ui
