// The config file's text, whatever bytes it holds: the settings of its good
// lines, and a problem for each line that is not one, at its line number.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/config_file.h"

namespace app {

// Lets gtest print a problem as "line: what" in failure messages; it sits in namespace app so
// argument-dependent lookup finds it.
void PrintTo(const TConfigProblem& problem, std::ostream* out) {
  *out << problem.Line << ": " << problem.What;
}

}  // namespace app

namespace {

using app::TConfigProblem;

/// The settings as the file would spell them, for comparing.
std::vector<std::string> Spelt(const app::TConfig& config) {
  std::vector<std::string> spelt;
  for (const app::TSetting& s : config.Settings) {
    // Rebuilds the file's spelling: the name, then "=word" when a word is set, then "=%g" for a
    // decimal option; scale 0.75 gives "scale=0.75", and %g drops trailing zeros, so 3.000 gives
    // "scale=3".
    std::string text(s.Option->Name);
    if (!s.Value.Word.empty()) text.append("=").append(s.Value.Word);
    if (s.Option->Kind == app::TValueKind::Decimal) {
      char number[32];
      std::snprintf(number, sizeof number, "=%g", s.Value.Number);
      text.append(number);
    }
    spelt.push_back(text);
  }
  return spelt;
}

TEST(ConfigFile, TakesOneOptionALineAsTheCommandLineSpellsItWithoutDashes) {
  struct Case {
    std::string_view Text;
    std::vector<std::string> Settings;
  };
  // Blank lines, '#' comments (indented or not), spaces and tabs around the name and '=', CRLF
  // endings, a leading UTF-8 byte order mark and lines of only \f or \v give no problem; a
  // repeated option keeps both settings in file order.
  const Case cases[] = {
      {"", {}},
      {"\n\n", {}},
      {"remember-position\nmotion=reduced\n", {"remember-position", "motion=reduced"}},
      {"motion=full", {"motion=full"}},
      {"scale = 0.75\n", {"scale=0.75"}},
      {"# my gauge\n\n  # indented too\nmotion=reduced\n#motion=full\n", {"motion=reduced"}},
      {"  motion = reduced \t\n\tremember-position  \n", {"motion=reduced", "remember-position"}},
      {"motion\t=\tfull\n", {"motion=full"}},
      {"motion=reduced\r\nremember-position\r\n", {"motion=reduced", "remember-position"}},
      {"motion=reduced\r\n\r\n# x\r\n", {"motion=reduced"}},
      {"\xEF\xBB\xBFmotion=reduced\n", {"motion=reduced"}},
      {"\xEF\xBB\xBF# a comment after the mark\n", {}},
      {"\f\v \n", {}},
      // A later line of an option overrides an earlier one, as in other
      // programs' files.
      {"motion=reduced\nmotion=full\n", {"motion=reduced", "motion=full"}},
  };
  for (const Case& c : cases) {
    const app::TConfig config = app::ParseConfig(c.Text);
    EXPECT_EQ(Spelt(config), c.Settings) << c.Text;
    EXPECT_EQ(config.Problems, std::vector<TConfigProblem>{}) << c.Text;
  }
}

TEST(ConfigFile, SkipsEachWrongLineAndSaysWhyTheRestHold) {
  struct Case {
    std::string_view Text;
    TConfigProblem Problem;
  };
  // Names match whole and case-sensitively; '#' after a value stays part of the value, quotes are
  // not stripped, control bytes in a message are shown as \xNN, and a lone \r does not end a line.
  const Case cases[] = {
      {"colour=red", {1, "unknown option 'colour'"}},
      {"Motion=reduced", {1, "unknown option 'Motion'"}},
      {"remember position", {1, "unknown option 'remember position'"}},
      {"--motion=reduced", {1, "write '--motion' without its leading dashes"}},
      {"--remember-position", {1, "write '--remember-position' without its leading dashes"}},
      {"--colour=red", {1, "unknown option '--colour'"}},
      {"motion=fast", {1, "motion takes reduced or full, not 'fast'"}},
      {"scale=4", {1, "scale takes a number from 0.5 to 3, not '4'"}},
      {"scale=1,5", {1, "scale takes a number from 0.5 to 3, not '1,5'"}},
      {"motion=reduced # still", {1, "motion takes reduced or full, not 'reduced # still'"}},
      {"motion=\"full\"", {1, "motion takes reduced or full, not '\"full\"'"}},
      {"motion", {1, "motion needs a value: reduced or full"}},
      {"motion=", {1, "motion needs a value: reduced or full"}},
      {"remember-position=yes", {1, "remember-position takes no value"}},
      {"remember-position=", {1, "remember-position takes no value"}},
      {"=full", {1, "no option name before '='"}},
      {"=", {1, "no option name before '='"}},
      {"help", {1, "help belongs on the command line, not in this file"}},
      {"version", {1, "version belongs on the command line, not in this file"}},
      {"config=/etc/other", {1, "config belongs on the command line, not in this file"}},
      {"motion=fast\x1b]0;owned\x07",
       {1, "motion takes reduced or full, not 'fast\\x1b]0;owned\\x07'"}},
      {"motion=full\rremember-position",
       {1, "motion takes reduced or full, not 'full\\x0dremember-position'"}},
      // A mark of byte order counts only where it begins the file.
      {"\xEF\xBB\xBFmotion=full", {1, "unknown option '\\xef\\xbb\\xbfmotion'"}},
  };
  for (const Case& c : cases) {
    // The line itself between a good line before and one after.
    const std::string text = "remember-position\n" + std::string(c.Text) + "\nmotion=full\n";
    const app::TConfig config = app::ParseConfig(text);
    TConfigProblem expected = c.Problem;
    expected.Line = 2;
    EXPECT_EQ(config.Problems, std::vector<TConfigProblem>{expected}) << c.Text;
    EXPECT_EQ(Spelt(config), (std::vector<std::string>{"remember-position", "motion=full"}))
        << c.Text;
  }
}

TEST(ConfigFile, CountsLinesAsAnEditorShowsThem) {
  const app::TConfig config =
      app::ParseConfig("\xEF\xBB\xBF# top\r\n\r\nmotion=fast\r\n  \r\nbad\r\nmotion=full");
  EXPECT_EQ(config.Problems,
            (std::vector<TConfigProblem>{{3, "motion takes reduced or full, not 'fast'"},
                                         {5, "unknown option 'bad'"}}));
  EXPECT_EQ(Spelt(config), std::vector<std::string>{"motion=full"});
}

TEST(ConfigFile, TellsTheFirstWrongLinesAndHowManyMore) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "wrong\n";
  text += "motion=reduced\n";
  const app::TConfig config = app::ParseConfig(text);
  ASSERT_EQ(config.Problems.size(), 11u);
  EXPECT_EQ(config.Problems[0], (TConfigProblem{1, "unknown option 'wrong'"}));
  EXPECT_EQ(config.Problems[9].Line, 10);
  EXPECT_EQ(config.Problems[10], (TConfigProblem{0, "15 more wrong lines skipped as well"}));
  EXPECT_EQ(Spelt(config), std::vector<std::string>{"motion=reduced"});
}

TEST(ConfigFile, AFileThatIsNotTextOrTooLargeSetsNothing) {
  struct Case {
    std::string Text;
    TConfigProblem Problem;
  };
  std::string tooLarge = "motion=reduced\n";
  // Filled with '#', so every line would be valid: size alone rejects tooLarge, while justFits,
  // exactly at the limit, is read.
  tooLarge.resize(app::kConfigMostBytes + 1, '#');
  std::string justFits = "motion=reduced\n";
  justFits.resize(app::kConfigMostBytes, '#');
  const Case cases[] = {
      {std::string("motion=reduced\n\0", 16),
       {2, "a NUL byte, so not a text file; none of it applies"}},
      {std::string("\0motion=reduced\n", 16),
       {1, "a NUL byte, so not a text file; none of it applies"}},
      {std::string("remember-position\n\nmotion=re\0duced\n", 35),
       {3, "a NUL byte, so not a text file; none of it applies"}},
      // UTF-16, as Windows' Notepad once saved by default.
      {std::string("\xFF\xFEm\0o\0t\0i\0o\0n\0", 14),
       {1, "a NUL byte, so not a text file; none of it applies"}},
      {tooLarge, {0, "larger than 64 KiB, so not a config file; none of it applies"}},
  };
  for (const Case& c : cases) {
    const app::TConfig config = app::ParseConfig(c.Text);
    EXPECT_EQ(config.Problems, std::vector<TConfigProblem>{c.Problem}) << c.Problem.What;
    EXPECT_TRUE(config.Settings.empty()) << c.Problem.What;
  }
  EXPECT_EQ(Spelt(app::ParseConfig(justFits)), std::vector<std::string>{"motion=reduced"});
}

}  // namespace
