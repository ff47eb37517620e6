#include "gauge/unit1_description.h"

#include <array>

namespace gauge {
namespace {

using ui::TComponentDescription;
using ui::TSetting;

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

constexpr std::array kCircle3{
    TSetting{"Align", "Center"},
    TSetting{"Width", "130"},
    TSetting{"Height", "130"},
    TSetting{"Fill.Kind", "Gradient"},
    TSetting{"Fill.Gradient.Style", "Radial"},
    TSetting{"Fill.Gradient.Points[0].Color", "xA91DE0FF"},
    TSetting{"Fill.Gradient.Points[0].Offset", "0"},
    TSetting{"Fill.Gradient.Points[1].Color", "x5DFFFFFF"},
    TSetting{"Fill.Gradient.Points[1].Offset", "0.0900621116161346"},
    TSetting{"Stroke.Kind", "None"},
};

constexpr std::array kCircle2{
    TSetting{"Align", "Center"},
    TSetting{"Width", "120"},
    TSetting{"Height", "120"},
    TSetting{"Fill.Kind", "None"},
    TSetting{"Stroke.Color", "xC7AEAEAE"},
};

constexpr std::array kCircle1{
    TSetting{"Align", "Center"},
    TSetting{"Width", "110"},
    TSetting{"Height", "110"},
    TSetting{"Fill.Color", "xFF1DE0FF"},
    TSetting{"Stroke.Kind", "None"},
    TSetting{"PopupMenu", "PopupMenu1"},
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

std::span<const TSetting> Form1Settings() { return kForm1Settings; }
std::span<const TSetting> Form1Events() { return kForm1Events; }
std::span<const TComponentDescription> Form1Components() { return kForm1Components; }

}  // namespace gauge
