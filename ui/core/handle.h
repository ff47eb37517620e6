#pragma once
/// One owner for every handle a C library or a system hands out, freed by
/// that library's own function: a back end names the function, and never
/// writes a deleter of its own.

#include <memory>

namespace ui {

/// Frees a handle with `Free`; a null handle is never passed on.
template <auto Free>
struct TFreeWith {
  template <typename T>
  void operator()(T* handle) const {
    Free(handle);
  }
};

/// Owns a `T*`, freed with `Free` when the owner lets go.
template <typename T, auto Free>
using THandle = std::unique_ptr<T, TFreeWith<Free>>;

}  // namespace ui
