#pragma once
/// The stored description of the gauge window: its components, their
/// settings and which handler each event calls.

#include <span>

#include "ui/model/form_loader.h"

namespace gauge {

std::span<const ui::TSetting> Form1Settings();
std::span<const ui::TSetting> Form1Events();
/// In stored order: a parent's children paint in this order, the last on top.
std::span<const ui::TComponentDescription> Form1Components();

}  // namespace gauge
