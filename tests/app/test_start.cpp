// What the program starts with: the command line over the config file,
// option by option, and the file's notices, with the file system faked.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using app::TConfigText;

// The path the fake names as the usual file; it is also the map key and part of the expected
// notices.
constexpr const char* kDefault = "/home/me/.config/cpu-gauge/config";

/// Files by name; one not listed is missing, as the system would say.
struct FakeFiles {
  // Files holds what a read of each name returns, Default is what the usual-file lookup gives
  // (nullopt when there is no home), and Read records every name read, in order.
  std::map<std::string, TConfigText> Files;
  std::optional<std::string> Default = kDefault;
  std::vector<std::string> Read;

  // Both lambdas capture `this`, so the FakeFiles must outlive the returned access; each test
  // keeps it alive across ReadStart.
  app::TConfigAccess Access() {
    return {[this] { return Default; },
            [this](const std::string& file) {
              Read.push_back(file);
              const auto found = Files.find(file);
              if (found != Files.end()) return found->second;
              // An unlisted name reads as missing, with the message a real system gives.
              return TConfigText{{}, true, "No such file or directory"};
            }};
  }
};

// A file that was read without error and holds `text`.
TConfigText Holding(std::string text) { return {std::move(text), false, ""}; }

app::TStart Start(std::vector<const char*> args, FakeFiles& files) {
  // The program name is put first, as on a real command line, so the cases list only the
  // arguments.
  args.insert(args.begin(), "cpu-gauge");
  return app::ReadStart(args, files.Access());
}

TEST(Start, TheCommandLineOverridesTheFileOptionByOption) {
  struct Case {
    const char* File;
    std::vector<const char*> Args;
    bool RememberPosition;
    std::optional<bool> ReducedMotion;
  };
  // With no file or an empty one, RememberPosition is false and ReducedMotion stays unset. The
  // command line replaces only the options it names, with "--motion reduced" as two arguments
  // working like the '=' form, and within the file the later line wins.
  const Case cases[] = {
      {nullptr, {}, false, std::nullopt},
      {"", {}, false, std::nullopt},
      {"remember-position\nmotion=reduced\n", {}, true, true},
      {"motion=reduced\n", {"--motion=full"}, false, false},
      {"motion=full\n", {"--motion=reduced"}, false, true},
      {"motion=full\n", {"--motion", "reduced"}, false, true},
      {"motion=reduced\n", {"--remember-position"}, true, true},
      {"remember-position\n", {"--motion=full"}, true, false},
      {"motion=reduced\nmotion=full\n", {}, false, false},
      {nullptr, {"--remember-position", "--motion=reduced"}, true, true},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    // A null File leaves the map empty, so the usual file reads as missing, which costs no notice.
    if (c.File != nullptr) files.Files[kDefault] = Holding(c.File);
    const app::TStart start = Start(c.Args, files);
    const std::string given = c.File == nullptr ? "(no file)" : c.File;
    EXPECT_FALSE(start.Answer.has_value()) << given;
    EXPECT_EQ(start.Choices.RememberPosition, c.RememberPosition) << given;
    EXPECT_EQ(start.Choices.ReducedMotion, c.ReducedMotion) << given;
    EXPECT_EQ(start.Notices, std::vector<std::string>{}) << given;
  }
}

TEST(Start, ConfigNamesTheOneFileRead) {
  struct Case {
    std::vector<const char*> Args;
    bool ReducedMotion;
  };
  // --config replaces the usual file, so only /tmp/other is read and its remember-position never
  // applies; the command line's motion still beats the file's, in either argument order.
  const Case cases[] = {
      {{"--config=/tmp/other"}, true},
      {{"--config", "/tmp/other"}, true},
      {{"--motion=full", "--config=/tmp/other"}, false},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.Files[kDefault] = Holding("remember-position\n");
    files.Files["/tmp/other"] = Holding("motion=reduced\n");
    const app::TStart start = Start(c.Args, files);
    EXPECT_EQ(files.Read, std::vector<std::string>{"/tmp/other"});
    EXPECT_FALSE(start.Choices.RememberPosition);
    EXPECT_EQ(start.Choices.ReducedMotion, c.ReducedMotion);
    EXPECT_EQ(start.Notices, std::vector<std::string>{});
  }
}

TEST(Start, AFileThatIsWrongCostsANoticeAndNeverTheStart) {
  struct Case {
    std::vector<const char*> Args;
    std::optional<TConfigText> DefaultFile;
    std::vector<std::string> Notices;
    std::optional<bool> ReducedMotion;
  };
  const std::string nul("motion=full\n\0", 13);
  // A missing usual file is silent but a missing named one gets a notice. Other read errors show
  // as "cpu-gauge: path: error", and line problems as "path:line: what", with the file's good
  // lines still applied; line-0 problems drop the number, and the command line still wins.
  const Case cases[] = {
      // The usual file is for those who want one.
      {{}, std::nullopt, {}, std::nullopt},
      {{"--config=/tmp/gone"},
       std::nullopt,
       {"cpu-gauge: /tmp/gone: No such file or directory"},
       std::nullopt},
      {{},
       TConfigText{{}, false, "Permission denied"},
       {std::string("cpu-gauge: ") + kDefault + ": Permission denied"},
       std::nullopt},
      {{},
       Holding("# mine\nmotoin=full\nmotion=reduced\n"),
       {std::string("cpu-gauge: ") + kDefault + ":2: unknown option 'motoin'"},
       true},
      {{"--motion=full"},
       Holding("motion=fast\n"),
       {std::string("cpu-gauge: ") + kDefault + ":1: motion takes reduced or full, not 'fast'"},
       false},
      {{},
       Holding(nul),
       {std::string("cpu-gauge: ") + kDefault +
        ":2: a NUL byte, so not a text file; none of it applies"},
       std::nullopt},
      {{},
       Holding(std::string(app::kConfigMostBytes + 1, '\n')),
       {std::string("cpu-gauge: ") + kDefault +
        ": larger than 64 KiB, so not a config file; none of it applies"},
       std::nullopt},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    if (c.DefaultFile) files.Files[kDefault] = *c.DefaultFile;
    const app::TStart start = Start(c.Args, files);
    EXPECT_FALSE(start.Answer.has_value());
    EXPECT_EQ(start.Notices, c.Notices);
    EXPECT_EQ(start.Choices.ReducedMotion, c.ReducedMotion);
  }
}

TEST(Start, WithoutAHomeThereIsNoUsualFileToRead) {
  FakeFiles files;
  // With no usual file there is nothing to read and nothing to say; the command line still
  // applies.
  files.Default = std::nullopt;
  const app::TStart start = Start({"--motion=reduced"}, files);
  EXPECT_EQ(files.Read, std::vector<std::string>{});
  EXPECT_EQ(start.Notices, std::vector<std::string>{});
  EXPECT_EQ(start.Choices.ReducedMotion, true);
}

TEST(Start, AnAnswerOrAUsageErrorReadsNoFile) {
  struct Case {
    std::vector<const char*> Args;
    int ExitCode;
    bool Error;
    const char* Says;
  };
  // --help and --version answer with exit 0 and no error. Usage errors exit 2: a bad or missing
  // value, an option given twice even with the same value, --help beside anything else, a value on
  // --help, an argument without dashes, a bare "--", and a control byte escaped in the message.
  const Case cases[] = {
      {{"--help"}, 0, false, "Usage: cpu-gauge [--remember-position]"},
      {{"--version"}, 0, false, "cpu-gauge "},
      {{"--motion=fast"}, 2, true, "cpu-gauge: --motion takes reduced or full, not 'fast'; usage:"},
      {{"--motion"}, 2, true, "cpu-gauge: --motion needs a value: reduced or full; usage:"},
      {{"--config"}, 2, true, "cpu-gauge: --config needs a value: FILE; usage:"},
      {{"--config="}, 2, true, "cpu-gauge: --config needs a value: FILE; usage:"},
      {{"--remember-position=yes"}, 2, true, "cpu-gauge: --remember-position takes no value;"},
      {{"--motion=full", "--motion=full"}, 2, true, "cpu-gauge: --motion is given twice;"},
      {{"--config=a", "--config=b"}, 2, true, "cpu-gauge: --config is given twice;"},
      {{"--remember-position", "--help"}, 2, true, "cpu-gauge: unexpected argument '--help';"},
      {{"--help", "--version"}, 2, true, "cpu-gauge: unexpected argument '--version';"},
      {{"--help=yes"}, 2, true, "cpu-gauge: --help takes no value;"},
      {{"motion=full"}, 2, true, "cpu-gauge: unexpected argument 'motion=full';"},
      {{"--"}, 2, true, "cpu-gauge: unexpected argument '--';"},
      {{"--a\nb"}, 2, true, "cpu-gauge: unexpected argument '--a\\x0ab';"},
  };
  for (const Case& c : cases) {
    FakeFiles files;
    files.Files[kDefault] = Holding("motion=reduced\n");
    const app::TStart start = Start(c.Args, files);
    ASSERT_TRUE(start.Answer.has_value()) << c.Says;
    EXPECT_EQ(start.Answer->ExitCode, c.ExitCode) << c.Says;
    EXPECT_EQ(start.Answer->Error, c.Error) << c.Says;
    EXPECT_TRUE(start.Answer->Text.starts_with(c.Says)) << start.Answer->Text;
    EXPECT_TRUE(start.Answer->Text.ends_with("\n")) << start.Answer->Text;
    if (c.Error) {
      // One line, that ends with the usage.
      EXPECT_EQ(start.Answer->Text.find('\n'), start.Answer->Text.size() - 1);
      EXPECT_NE(start.Answer->Text.find("; usage: cpu-gauge [--remember-position]"),
                std::string::npos);
    }
    // The whole command line is settled before any file access, even though the usual file holds a
    // valid setting.
    EXPECT_EQ(files.Read, std::vector<std::string>{}) << c.Says;
  }
}

}  // namespace
