#pragma once
/// Owners for what xcb hands back: replies and events are malloc'd and freed
/// with free().

#include <cstdlib>
#include <memory>

namespace ui::x11 {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

/// A reply or event from xcb, freed when it goes out of scope.
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

}  // namespace ui::x11
