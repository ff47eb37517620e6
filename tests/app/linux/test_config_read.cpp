// The config file on a POSIX system: where it is looked for, and what
// reading gives for files, folders, devices and pipes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/config_file.h"

namespace {

namespace fs = std::filesystem;

/// Sets an environment variable, or unsets it, until the end of the scope.
class ScopedVariable {
 public:
  // The old value is copied into a string at once, because a later setenv or unsetenv may
  // invalidate the pointer that getenv returned.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value unsets the variable, which is how the cases below stand for an unset
    // XDG_CONFIG_HOME or HOME.
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts back the value saved at construction, or unsets the variable if it had none then; a
  // variable set to the empty string counts as set, since getenv returns non-null for it.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is refused so that two objects never restore the same variable.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals passed
  // below do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultConfigFile, FollowsTheBaseDirectories) {
  struct Case {
    const char* ConfigHome;
    const char* Home;
    std::optional<std::string> File;
  };
  // The config home is used only when it is set, non-empty and absolute; otherwise HOME's .config
  // is used, and there is no file when neither gives an absolute base.
  const Case cases[] = {
      {"/x/conf", "/home/me", "/x/conf/cpu-gauge/config"},
      {nullptr, "/home/me", "/home/me/.config/cpu-gauge/config"},
      {"", "/home/me", "/home/me/.config/cpu-gauge/config"},
      // A relative one is to be ignored.
      {"conf", "/home/me", "/home/me/.config/cpu-gauge/config"},
      {"/x/conf", nullptr, "/x/conf/cpu-gauge/config"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const Case& c : cases) {
    // Both guards live for one iteration, so each case starts from the environment the test began
    // with.
    const ScopedVariable config("XDG_CONFIG_HOME", c.ConfigHome);
    const ScopedVariable home("HOME", c.Home);
    EXPECT_EQ(app::DefaultConfigFile(), c.File)
        << (c.ConfigHome ? c.ConfigHome : "(unset)") << " " << (c.Home ? c.Home : "(unset)");
  }
}

class ConfigRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable array rather than a
    // literal.
    char pattern[] = "/tmp/cpu-gauge-config.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The owner's permissions are added back before removal, and errors land in `ec`, so teardown
    // never throws.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  fs::path dir_;
};

TEST_F(ConfigRead, ReadsAFileWholeAndAtMostOneBytePastTheLargestTaken) {
  const std::string text = "# mine\nmotion=reduced\n";
  const app::TConfigText small = app::ReadConfigFile(Write("config", text));
  EXPECT_EQ(small.Bytes, text);
  EXPECT_FALSE(small.Missing);
  EXPECT_EQ(small.Error, "");

  // Three times the limit, yet the read must stop at one byte past it: enough for the parser to
  // see the file is too large without reading all of it.
  const app::TConfigText large =
      app::ReadConfigFile(Write("large", std::string(3 * app::kConfigMostBytes, '#')));
  EXPECT_EQ(large.Bytes.size(), app::kConfigMostBytes + 1);
  EXPECT_EQ(large.Error, "");
}

TEST_F(ConfigRead, SaysWhyAFileCannotBeRead) {
  const app::TConfigText missing = app::ReadConfigFile((dir_ / "none").string());
  EXPECT_TRUE(missing.Missing);
  EXPECT_EQ(missing.Error, "No such file or directory");

  const std::string file = Write("file", "motion=full\n");
  // A path that runs through a regular file fails as well and is reported as missing, with some
  // message.
  const app::TConfigText underAFile = app::ReadConfigFile(file + "/config");
  EXPECT_TRUE(underAFile.Missing);
  EXPECT_NE(underAFile.Error, "");

  const app::TConfigText folder = app::ReadConfigFile(dir_.string());
  EXPECT_FALSE(folder.Missing);
  EXPECT_EQ(folder.Error, "Is a directory");

  // Root passes permission checks, so the refusal is checked only for other users.
  if (::geteuid() != 0) {
    ::chmod(file.c_str(), 0);
    const app::TConfigText refused = app::ReadConfigFile(file);
    EXPECT_FALSE(refused.Missing);
    EXPECT_EQ(refused.Error, "Permission denied");
  }
}

TEST_F(ConfigRead, ReadsDevicesAndPipesWithoutWaitingOnThemForLong) {
  const app::TConfigText null = app::ReadConfigFile("/dev/null");
  EXPECT_EQ(null.Error, "");
  EXPECT_EQ(null.Bytes, "");

  // /dev/zero never ends, so this read returns only because it stops one byte past the limit.
  const app::TConfigText zeros = app::ReadConfigFile("/dev/zero");
  EXPECT_EQ(zeros.Bytes.size(), app::kConfigMostBytes + 1);

  // A pipe written and closed before it is read, as `--config=<(...)` gives.
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the read end without blocking first means a reader exists, so the blocking open of the
  // write end returns at once.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int writer = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  // 15 is the length of "motion=reduced\n".
  ASSERT_EQ(::write(writer, "motion=reduced\n", 15), 15);
  ::close(writer);
  // The writer is already closed, so the read meets end of file after the 15 bytes instead of
  // waiting; /dev/fd/N opens the same pipe through its descriptor.
  const app::TConfigText piped = app::ReadConfigFile("/dev/fd/" + std::to_string(reader));
  ::close(reader);
  EXPECT_EQ(piped.Bytes, "motion=reduced\n");
  EXPECT_EQ(piped.Error, "");
}

}  // namespace
