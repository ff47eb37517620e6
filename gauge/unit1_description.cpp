/*
 * Builds the gauge window's stored description as static tables: the form's settings and events,
 * then each component with its class, its parent's name, its settings and its event bindings, all
 * as name and text pairs. The look's numbers and colours are turned into text once, at static
 * initialization, and the tables that show them are built from those strings. The three functions
 * at the end hand out views of these tables.
 */
#include "gauge/unit1_description.h"

#include <array>
#include <charconv>
#include <iterator>
#include <string>

#include "gauge/gauge_look.h"

namespace gauge {
namespace {

using ui::TComponentDescription;
using ui::TSetting;

// A stored description holds text: the look's numbers written as the loader
// reads them, whatever the locale.
std::string ColorText(ui::TAlphaColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Nine characters, an 'x' and eight hex digits with the most significant first: 0xFF00FF00
  // becomes "xFF00FF00".
  std::string text(9, 'x');
  // Digit i from the right is bits 4i to 4i+3 of the colour and goes to index 8 - i, so index 0
  // keeps its 'x'.
  for (std::size_t i = 0; i < 8; ++i) text[8 - i] = kDigits[(color >> (4 * i)) & 0xF];
  return text;
}

std::string NumberText(double value) {
  char digits[32];
  // to_chars gives the shortest text that reads back to the same double and ignores the locale's
  // decimal mark: 150.0 gives "150" and 0.5 gives "0.5".
  const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), value);
  return std::string(digits, end);
}

// These strings come before the tables that read them in this file, so they are initialized first;
// a table placed above them would read unbuilt strings.
const std::string kGlowSize = NumberText(look::kGlowRestSize);
const std::string kGlowRim = ColorText(look::kGlowRimColor);
const std::string kGlowInner = ColorText(look::kGlowInnerColor);
const std::string kGlowInnerOffset = NumberText(look::kGlowInnerOffset);
const std::string kRingSize = NumberText(look::kRingSize);
const std::string kRingColor = ColorText(look::kRingColor);
const std::string kDiscSize = NumberText(look::kDiscSize);
const std::string kDiscColor = ColorText(look::kLowBandColor);

// Only literal text, so this table can be constexpr; tables holding the look's strings are built
// at run time.
constexpr std::array kForm1Settings{
    TSetting{"Caption", "Form1"},
    TSetting{"ClientHeight", "420"},
    TSetting{"ClientWidth", "420"},
    TSetting{"Position", "ScreenCenter"},
    TSetting{"Transparency", "True"},
    TSetting{"FormStyle", "StayOnTop"},
    TSetting{"Fill.Kind", "Solid"},
    TSetting{"Fill.Color", "x00FFFFFF"},
    TSetting{"Left", "0"},
    TSetting{"Top", "0"},
};
constexpr std::array kForm1Events{TSetting{"OnCreate", "FormCreate"}};

constexpr std::array kLayout1{TSetting{"Align", "Client"}};

// Two gradient points: the tick moves Points[1]'s offset with the load, and only when there are at
// least two.
const std::array kCircle3{
    TSetting{"Align", "Center"},
    TSetting{"Width", kGlowSize},
    TSetting{"Height", kGlowSize},
    TSetting{"Fill.Kind", "Gradient"},
    TSetting{"Fill.Gradient.Style", "Radial"},
    TSetting{"Fill.Gradient.Points[0].Color", kGlowRim},
    TSetting{"Fill.Gradient.Points[0].Offset", "0"},
    TSetting{"Fill.Gradient.Points[1].Color", kGlowInner},
    TSetting{"Fill.Gradient.Points[1].Offset", kGlowInnerOffset},
    TSetting{"Stroke.Kind", "None"},
};

const std::array kCircle2{
    TSetting{"Align", "Center"},          TSetting{"Width", kRingSize},
    TSetting{"Height", kRingSize},        TSetting{"Fill.Kind", "None"},
    TSetting{"Stroke.Color", kRingColor},
};

const std::array kCircle1{
    TSetting{"Align", "Center"},     TSetting{"Width", kDiscSize},
    TSetting{"Height", kDiscSize},   TSetting{"Fill.Color", kDiscColor},
    TSetting{"Stroke.Kind", "None"}, TSetting{"PopupMenu", "PopupMenu1"},
};
constexpr std::array kCircle1Events{TSetting{"OnMouseDown", "Circle1MouseDown"}};

constexpr std::array kLabel1{
    TSetting{"Align", "Center"},
    TSetting{"Width", "96"},
    TSetting{"Height", "62"},
    TSetting{"Text", "CPU"},
    TSetting{"TextSettings.Font.Family", "Segoe UI Semilight"},
    TSetting{"TextSettings.Font.Size", "13"},
    TSetting{"TextSettings.HorzAlign", "Center"},
    TSetting{"TextSettings.WordWrap", "False"},
    TSetting{"StyledSettings", "Style,FontColor"},
};

constexpr std::array kTimer1{TSetting{"Interval", "1050"}};
constexpr std::array kTimer1Events{TSetting{"OnTimer", "Timer1Timer"}};

constexpr std::array kMenuItem1{TSetting{"Text", "Exit"}};
constexpr std::array kMenuItem1Events{TSetting{"OnClick", "MenuItem1Click"}};

// Among Layout1's children, stored order is paint order: glow, ring, disc, then the label on top.
const std::array kForm1Components{
    TComponentDescription{"Layout1", "TLayout", "", kLayout1, {}},
    TComponentDescription{"Circle3", "TCircle", "Layout1", kCircle3, {}},
    TComponentDescription{"Circle2", "TCircle", "Layout1", kCircle2, {}},
    TComponentDescription{"Circle1", "TCircle", "Layout1", kCircle1, kCircle1Events},
    TComponentDescription{"Label1", "TLabel", "Layout1", kLabel1, {}},
    TComponentDescription{"Timer1", "TTimer", "", kTimer1, kTimer1Events},
    TComponentDescription{"PopupMenu1", "TPopupMenu", "", {}, {}},
    TComponentDescription{"MenuItem1", "TMenuItem", "PopupMenu1", kMenuItem1, kMenuItem1Events},
};

}  // namespace

// Each span views a static array and stays valid for the whole run.
std::span<const TSetting> Form1Settings() { return kForm1Settings; }
std::span<const TSetting> Form1Events() { return kForm1Events; }
std::span<const TComponentDescription> Form1Components() { return kForm1Components; }

}  // namespace gauge
