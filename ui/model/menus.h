#pragma once
/// Menu components: what a context menu lists and what its entries do.

#include <functional>
#include <string>

#include "ui/model/component.h"

namespace ui {

class TMenuItem : public TFmxObject {
 public:
  std::string Text;
  TNotifyEvent OnClick;
};

/// A context menu; its entries are its TMenuItem children.
class TPopupMenu : public TFmxObject {
 public:
  /// Opens the menu with its top-left corner at a screen point.
  /// The window system part supplies how; without it nothing opens.
  std::function<void(TPopupMenu& menu, int screenX, int screenY)> Presenter;
  void Popup(int screenX, int screenY) {
    if (Presenter) Presenter(*this, screenX, screenY);
  }
};

}  // namespace ui
