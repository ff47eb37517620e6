#pragma once
/// The program's options, in one table that the command line and the config
/// file both read: an option is added here and nowhere else.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings/user_choices.h"

namespace app {

/// What an option takes after its name.
enum class TValueKind {
  /// Nothing: naming it is the choice.
  None,
  /// One of a few words.
  Word,
  /// A decimal number with a dot, whatever the locale, within a range.
  Decimal,
  /// Any text but an empty one, such as a file's name.
  Text,
};

/// An option's value, read as its kind asks.
struct TOptionValue {
  /// A Word option's word, one of those its table entry lists.
  std::string_view Word{};
  /// A Decimal option's number.
  double Number = 0;
  /// A Text option's text.
  std::string Text{};
  bool operator==(const TOptionValue&) const = default;
};

struct TOption {
  /// As the config file spells it; the command line puts "--" before it.
  std::string_view Name{};
  TValueKind Kind = TValueKind::None;
  /// A Word option's words, as "reduced|full".
  std::string_view Words{};
  /// A Decimal option's range, both ends included.
  double Least = 0;
  double Most = 0;
  /// What the usage line calls a Decimal or Text option's value ("FILE").
  std::string_view Placeholder{};
  /// Its lines of --help, each ending in a newline.
  std::string_view Help{};
  /// Only on the command line: what ends the program with an answer, or
  /// names the config file, makes no sense inside that file.
  bool CommandLineOnly = false;
  /// Alone on the command line, it answers and ends the program.
  bool Answers = false;
  /// Puts a value into the user's choices; none for what chooses nothing.
  void (*Apply)(ui::TUserChoices& choices, const TOptionValue& value) = nullptr;
};

/// The program's options, in the order --help lists them.
std::span<const TOption> Options();

/// The option of that name, or none.
const TOption* FindOption(std::span<const TOption> options, std::string_view name);

/// What reading a value gave: the value, or what is wrong with it.
struct TParsedValue {
  TOptionValue Value;
  /// Empty when the value is good; otherwise a phrase that starts with the
  /// option's name, such as "motion takes reduced or full, not 'fast'".
  std::string Error;
};

/// `text` read as `option`'s value; none when the option was given without
/// one (no '=').
TParsedValue ParseOptionValue(const TOption& option, std::optional<std::string_view> text);

/// One option as given, with its value.
struct TSetting {
  const TOption* Option = nullptr;
  TOptionValue Value;
  bool operator==(const TSetting&) const = default;
};

/// Puts `settings` into `choices` in their order, so that a later one of an
/// option overrides an earlier one.
void ApplySettings(std::span<const TSetting> settings, ui::TUserChoices& choices);

/// The usage line's options: "[--remember-position] ... | --help | --version".
std::string UsageOptions(std::span<const TOption> options);

/// `text` in single quotes for a message of one line: control characters,
/// bytes that are not UTF-8 and very long texts would garble a terminal or
/// hide the rest of the message, so they are shown escaped or cut short.
std::string Quoted(std::string_view text);

}  // namespace app
