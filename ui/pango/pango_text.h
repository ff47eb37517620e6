#pragma once
/// What the pango text engine asks of a label's settings.

#include <pango/pango.h>

#include <string>
#include <string_view>

namespace ui {

class TextEngine;

/// The pango context of `engine`: layouts made on it share the engine's font
/// map, and so its faces and caches.
PangoContext* PangoContextOf(const TextEngine& engine);

/// Pango's font family list for a family name: the name, then the generic
/// sans-serif face that fontconfig falls back to when the name is missing.
std::string FamilyWithFallback(std::string_view family);

/// The text as pango should see it: valid UTF-8, CR LF pairs as line breaks.
std::string NormalisedText(std::string_view text);

}  // namespace ui
