// The table of options: the values each kind takes, and how messages show
// what the user wrote.

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using app::TOption;
using app::TValueKind;

// One option of each kind with a value, as a table of the program's own
// would hold them.
constexpr std::array kTable{
    TOption{.Name = "motion", .Kind = TValueKind::Word, .Words = "reduced|full"},
    TOption{
        .Name = "size", .Kind = TValueKind::Decimal, .Least = 0.5, .Most = 3, .Placeholder = "F"},
    TOption{
        .Name = "config", .Kind = TValueKind::Text, .Placeholder = "FILE", .CommandLineOnly = true},
    TOption{.Name = "flag"},
    TOption{.Name = "help", .CommandLineOnly = true, .Answers = true},
};

// The result of FindOption is dereferenced unchecked, so every name used in the cases must be in
// kTable.
const TOption& Named(std::string_view name) { return *app::FindOption(kTable, name); }

TEST(OptionValues, AreReadAsTheirKindAsks) {
  struct Case {
    const char* Option;
    std::optional<std::string_view> Text;
    app::TOptionValue Value;
    const char* Error;
  };
  // Words match exactly, case and spaces included. A decimal is digits with at most one point,
  // with digits on at least one side; a sign, exponent, comma, nan or inf is refused, and the
  // range 0.5 to 3 includes both ends. An empty text counts as no value, except that a flag
  // refuses even the empty text.
  const Case cases[] = {
      {"flag", std::nullopt, {}, ""},
      {"flag", "", {}, "flag takes no value"},
      {"flag", "yes", {}, "flag takes no value"},
      {"motion", "reduced", {.Word = "reduced"}, ""},
      {"motion", "full", {.Word = "full"}, ""},
      {"motion", "Full", {}, "motion takes reduced or full, not 'Full'"},
      {"motion", "reduced ", {}, "motion takes reduced or full, not 'reduced '"},
      {"motion", "", {}, "motion needs a value: reduced or full"},
      {"motion", std::nullopt, {}, "motion needs a value: reduced or full"},
      {"size", "1.5", {.Number = 1.5}, ""},
      {"size", "0.5", {.Number = 0.5}, ""},
      {"size", "3", {.Number = 3}, ""},
      {"size", "3.000", {.Number = 3}, ""},
      {"size", "0.75", {.Number = 0.75}, ""},
      {"size", ".75", {.Number = 0.75}, ""},
      {"size", "2.", {.Number = 2}, ""},
      {"size", "0.49", {}, "size takes a number from 0.5 to 3, not '0.49'"},
      {"size", "3.01", {}, "size takes a number from 0.5 to 3, not '3.01'"},
      {"size", "0,75", {}, "size takes a number from 0.5 to 3, not '0,75'"},
      {"size", "1e0", {}, "size takes a number from 0.5 to 3, not '1e0'"},
      {"size", "+1", {}, "size takes a number from 0.5 to 3, not '+1'"},
      {"size", "-1", {}, "size takes a number from 0.5 to 3, not '-1'"},
      {"size", "nan", {}, "size takes a number from 0.5 to 3, not 'nan'"},
      {"size", "inf", {}, "size takes a number from 0.5 to 3, not 'inf'"},
      {"size", "1..5", {}, "size takes a number from 0.5 to 3, not '1..5'"},
      {"size", ".", {}, "size takes a number from 0.5 to 3, not '.'"},
      {"size", "", {}, "size needs a number from 0.5 to 3"},
      {"size", std::nullopt, {}, "size needs a number from 0.5 to 3"},
      {"size", "0000000000000000000000000000000000000000001.5", {.Number = 1.5}, ""},
      {"config", "a file", {.Text = "a file"}, ""},
      {"config", "", {}, "config needs a value: FILE"},
      {"config", std::nullopt, {}, "config needs a value: FILE"},
  };
  for (const Case& c : cases) {
    const app::TParsedValue parsed = app::ParseOptionValue(Named(c.Option), c.Text);
    // "(none)" labels the cases that give no value at all.
    const std::string given = std::string(c.Option) + "=" + std::string(c.Text.value_or("(none)"));
    EXPECT_EQ(parsed.Error, c.Error) << given;
    // The value is compared only when parsing succeeds; these cases do not check what a failed
    // parse leaves in it.
    if (parsed.Error.empty()) {
      EXPECT_EQ(parsed.Value, c.Value) << given;
    }
  }
}

TEST(OptionValues, ADecimalReadsTheSameInALocaleWithADecimalComma) {
  // setlocale's returned name may be overwritten by the next call, so it is copied before the
  // locale is switched.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  const app::TParsedValue point = app::ParseOptionValue(Named("size"), "1.25");
  const app::TParsedValue comma = app::ParseOptionValue(Named("size"), "1,25");
  // The locale goes back right after the two parses and before any check, so later tests run in
  // the saved one.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(point.Value.Number, 1.25);
  EXPECT_EQ(point.Error, "");
  // Parsing must not follow LC_NUMERIC: under a decimal-comma locale "1.25" still reads as 1.25
  // and "1,25" still fails.
  EXPECT_NE(comma.Error, "");
}

TEST(OptionValues, ALaterSettingOfAnOptionOverridesAnEarlierOne) {
  // These come from the program's own table; the ASSERTs end the test before a null could be used.
  const TOption* motion = app::FindOption(app::Options(), "motion");
  const TOption* remember = app::FindOption(app::Options(), "remember-position");
  ASSERT_NE(motion, nullptr);
  ASSERT_NE(remember, nullptr);
  ui::TUserChoices choices;
  // Settings are applied in order onto the existing choices, so the second call changes only
  // motion and leaves RememberPosition from the first call.
  app::ApplySettings(std::vector<app::TSetting>{{motion, {.Word = "reduced"}}, {remember, {}}},
                     choices);
  EXPECT_TRUE(choices.RememberPosition);
  EXPECT_EQ(choices.ReducedMotion, true);
  app::ApplySettings(std::vector<app::TSetting>{{motion, {.Word = "full"}}}, choices);
  EXPECT_TRUE(choices.RememberPosition);
  EXPECT_EQ(choices.ReducedMotion, false);
}

TEST(OptionTable, GivesTheUsageLine) {
  // Options keep table order: a word option shows its words, other value options their
  // placeholder, and a flag appears bare. Options that answer follow '|' without brackets; config
  // is command-line-only but does not answer, so it stays bracketed.
  EXPECT_EQ(app::UsageOptions(kTable),
            "[--motion=reduced|full] [--size=F] [--config=FILE] [--flag] | --help");
  EXPECT_EQ(app::UsageOptions(app::Options()),
            "[--remember-position] [--motion=reduced|full] [--scale=F] [--config=FILE] | --help | "
            "--version");
}

TEST(OptionTable, EveryOptionTheFileMayHoldSetsAChoiceAndHasHelp) {
  // Each entry's help starts with "  --" and its name and ends in a newline; each option the file
  // may hold needs an Apply.
  for (const TOption& option : app::Options()) {
    EXPECT_NE(option.Help, "") << option.Name;
    EXPECT_TRUE(option.Help.starts_with("  --" + std::string(option.Name))) << option.Name;
    EXPECT_EQ(option.Help.back(), '\n') << option.Name;
    if (!option.CommandLineOnly) {
      EXPECT_NE(option.Apply, nullptr) << option.Name;
    }
  }
}

TEST(Quoted, ShowsPrintableTextAsItIsAndEscapesTheRest) {
  struct Case {
    std::string_view Text;
    const char* Quoted;
  };
  // Printable ASCII and well-formed UTF-8 for visible characters pass through. Every other byte is
  // shown as lowercase \xNN: controls, DEL, broken, cut or overlong sequences, surrogates, values
  // past the Unicode range, C1 controls, and characters that show nothing or reverse the line.
  const Case cases[] = {
      {"fast", "'fast'"},
      {"", "''"},
      {"C:\\Users\\me\\Grüße ☃.txt", "'C:\\Users\\me\\Grüße ☃.txt'"},
      {"a\nb\tc\rd", "'a\\x0ab\\x09c\\x0dd'"},
      {"\x1b[2J", "'\\x1b[2J'"},
      {std::string_view("a\0b", 3), "'a\\x00b'"},
      {"\x7f", "'\\x7f'"},
      // Not UTF-8: a lone continuation, a cut sequence, an overlong slash,
      // a surrogate, a C1 control.
      {"\x80", "'\\x80'"},
      {"\xc3", "'\\xc3'"},
      {"\xe2\x98", "'\\xe2\\x98'"},
      {"\xc0\xaf", "'\\xc0\\xaf'"},
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
      {"\xc2\x9b", "'\\xc2\\x9b'"},
      {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
      {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},
      // Characters that show nothing, or turn the rest of the line around.
      {"\xef\xbb\xbfmotion", "'\\xef\\xbb\\xbfmotion'"},
      {"a\xe2\x80\x8b"
       "b",
       "'a\\xe2\\x80\\x8bb'"},
      {"\xe2\x80\xae"
       "abc",
       "'\\xe2\\x80\\xaeabc'"},
      {"\xe2\x80\xa8", "'\\xe2\\x80\\xa8'"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::Quoted(c.Text), c.Quoted) << c.Quoted;
}

TEST(Quoted, CutsALongTextShort) {
  // 5000 characters come back under 80 and end in "..." inside the closing quote, while 60
  // characters come back whole.
  const std::string quoted = app::Quoted(std::string(5000, 'x'));
  EXPECT_LT(quoted.size(), 80u);
  EXPECT_TRUE(quoted.ends_with("...'")) << quoted;
  EXPECT_EQ(app::Quoted(std::string(60, 'x')), "'" + std::string(60, 'x') + "'");
}

}  // namespace
