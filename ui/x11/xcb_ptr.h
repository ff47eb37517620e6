#pragma once
/// Owners for what xcb hands back: replies and events are malloc'd and freed
/// with free().

#include <cstdlib>

#include "ui/core/handle.h"

namespace ui::x11 {

inline void FreeReply(void* reply) { std::free(reply); }

/// A reply or event from xcb, freed when it goes out of scope.
template <typename T>
using XcbPtr = THandle<T, FreeReply>;

}  // namespace ui::x11
