#include "app/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace app {
namespace {

// The command line, the config file, --help and the usage line all read
// an option from its one entry here.
constexpr std::array kOptions{
    TOption{
        .Name = "remember-position",
        .Help = "  --remember-position  start where the gauge was last dragged to, when that\n"
                "                       monitor is there, and go back to it when it returns;\n"
#ifdef _WIN32
                "                       kept in %LOCALAPPDATA%\\cpu-gauge\\position\n",
#else
                "                       kept in $XDG_STATE_HOME/cpu-gauge/position\n",
#endif
        .Apply = [](ui::TUserChoices& choices,
                    const TOptionValue&) { choices.RememberPosition = true; },
    },
    TOption{
        .Name = "motion",
        .Kind = TValueKind::Word,
        .Words = "reduced|full",
        .Help = "  --motion=reduced     a still glow, whatever the desktop asks for\n"
                "  --motion=full        a pulsing glow, whatever the desktop asks for\n",
        .Apply = [](ui::TUserChoices& choices,
                    const TOptionValue& value) { choices.ReducedMotion = value.Word == "reduced"; },
    },
    TOption{
        .Name = "scale",
        .Kind = TValueKind::Decimal,
        .Least = 0.5,
        .Most = 3,
        .Placeholder = "F",
        .Help = "  --scale=F            draw the gauge F times the size the desktop's scale\n"
                "                       gives it, F from 0.5 to 3 (default 1)\n",
        .Apply = [](ui::TUserChoices& choices,
                    const TOptionValue& value) { choices.Scale = value.Number; },
    },
    TOption{
        .Name = "config",
        .Kind = TValueKind::Text,
        .Placeholder = "FILE",
        .Help = "  --config=FILE        read the options from FILE instead of\n"
#ifdef _WIN32
                "                       %APPDATA%\\cpu-gauge\\config\n",
#else
                "                       $XDG_CONFIG_HOME/cpu-gauge/config\n",
#endif
        .CommandLineOnly = true,
    },
    TOption{
        .Name = "help",
        .Help = "  --help               show this text and exit\n",
        .CommandLineOnly = true,
        .Answers = true,
    },
    TOption{
        .Name = "version",
        .Help = "  --version            show the name and version and exit\n",
        .CommandLineOnly = true,
        .Answers = true,
    },
};

/// A Word option's words as a message lists them: "reduced or full".
std::string WordList(std::string_view words) {
  std::string list;
  while (!words.empty()) {
    const std::size_t bar = words.find('|');
    const std::string_view word = words.substr(0, bar);
    words.remove_prefix(bar == std::string_view::npos ? words.size() : bar + 1);
    if (!list.empty()) list += words.empty() ? " or " : ", ";
    list += word;
  }
  return list;
}

/// The shortest text that reads back as `number`, with a dot in any locale.
std::string NumberText(double number) {
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} ? std::string(text.data(), end) : std::string("?");
}

std::string RangeText(const TOption& option) {
  return "a number from " + NumberText(option.Least) + " to " + NumberText(option.Most);
}

/// A plain decimal, digits with at most one dot among them: what the
/// number parser would also take ("1e0", "inf", "0x1p0") is no way to write
/// a size, and a comma is a locale's habit that the file does not follow.
std::optional<double> PlainDecimal(std::string_view text) {
  bool digit = false;
  bool dot = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

TParsedValue Wrong(std::string error) { return {{}, std::move(error)}; }

/// How many bytes the UTF-8 sequence at the front of `text` takes when it
/// is a well-formed one of a printable character; 0 otherwise.
std::size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, surrogates, what lies beyond Unicode and the C1
  // controls (which some terminals obey) are not printable text.
  if (point < kLeast[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF ||
      point < 0xA0) {
    return 0;
  }
  // Nor are the characters that show nothing or turn the text around
  // (zero widths, line separators, direction marks, a byte order mark in
  // the middle of a line): in a message they would hide what is wrong.
  if ((point >= 0x200B && point <= 0x200F) || (point >= 0x2028 && point <= 0x202E) ||
      (point >= 0x2060 && point <= 0x206F) || point == 0xFEFF) {
    return 0;
  }
  return length;
}

}  // namespace

std::span<const TOption> Options() { return kOptions; }

const TOption* FindOption(std::span<const TOption> options, std::string_view name) {
  for (const TOption& option : options) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

TParsedValue ParseOptionValue(const TOption& option, std::optional<std::string_view> text) {
  const std::string name(option.Name);
  switch (option.Kind) {
    case TValueKind::None:
      if (text) return Wrong(name + " takes no value");
      return {};
    case TValueKind::Word: {
      if (!text || text->empty()) return Wrong(name + " needs a value: " + WordList(option.Words));
      std::string_view words = option.Words;
      while (!words.empty()) {
        const std::size_t bar = words.find('|');
        const std::string_view word = words.substr(0, bar);
        if (word == *text) return {{.Word = word}, {}};
        words.remove_prefix(bar == std::string_view::npos ? words.size() : bar + 1);
      }
      return Wrong(name + " takes " + WordList(option.Words) + ", not " + Quoted(*text));
    }
    case TValueKind::Decimal: {
      if (!text || text->empty()) return Wrong(name + " needs " + RangeText(option));
      const std::optional<double> number = PlainDecimal(*text);
      if (!number || *number < option.Least || *number > option.Most) {
        return Wrong(name + " takes " + RangeText(option) + ", not " + Quoted(*text));
      }
      return {{.Number = *number}, {}};
    }
    case TValueKind::Text:
      if (!text || text->empty()) {
        return Wrong(name + " needs a value: " + std::string(option.Placeholder));
      }
      return {{.Text = std::string(*text)}, {}};
  }
  return Wrong(name + " cannot be read");
}

void ApplySettings(std::span<const TSetting> settings, ui::TUserChoices& choices) {
  for (const TSetting& setting : settings) {
    if (setting.Option != nullptr && setting.Option->Apply != nullptr) {
      setting.Option->Apply(choices, setting.Value);
    }
  }
}

std::string UsageOptions(std::span<const TOption> options) {
  std::string usage;
  for (const TOption& option : options) {
    if (option.Answers) continue;
    if (!usage.empty()) usage += ' ';
    usage.append("[--").append(option.Name);
    if (option.Kind == TValueKind::Word) usage.append("=").append(option.Words);
    if (option.Kind == TValueKind::Decimal || option.Kind == TValueKind::Text) {
      usage.append("=").append(option.Placeholder);
    }
    usage += ']';
  }
  for (const TOption& option : options) {
    if (option.Answers) usage.append(usage.empty() ? "--" : " | --").append(option.Name);
  }
  return usage;
}

std::string Quoted(std::string_view text) {
  // Enough for any word or path a person would write, short enough that
  // the message still fits a line of a terminal.
  constexpr std::size_t kMostShown = 60;
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string quoted = "'";
  std::size_t shown = 0;
  while (!text.empty()) {
    if (shown == kMostShown) {
      quoted += "...";
      break;
    }
    const std::size_t length = PrintableSequence(text);
    if (length > 0) {
      quoted += text.substr(0, length);
      text.remove_prefix(length);
    } else {
      const auto byte = static_cast<unsigned char>(text.front());
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
      text.remove_prefix(1);
    }
    ++shown;
  }
  return quoted + "'";
}

}  // namespace app
