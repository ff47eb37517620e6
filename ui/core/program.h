#pragma once
/// The program's own name, as its messages, windows and error reports give it.

namespace ui {

inline constexpr const char* kProgramName = "cpu-gauge";

}  // namespace ui
