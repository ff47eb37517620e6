// KDE's settings file watched in its folder: what it says at start, every
// way a file there changes, and files that cannot be trusted, none of which
// may stop the loop.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ui/forms/application.h"
#include "ui/loop/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStill = "[KDE]\nAnimationDurationFactor=0\n";
constexpr const char* kMoving = "[KDE]\nAnimationDurationFactor=1\n";

class KdeMotionWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cpu-gauge-kde.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old != nullptr) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // The loop's turns never wait: each looks at the watch's descriptor as readable.
    app.SetWaiter([](std::optional<std::chrono::nanoseconds>) {});
  }
  void TearDown() override {
    if (oldConfig_) {
      ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / "kdeglobals"; }
  /// Written in place, as an editor does.
  void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
  /// Written beside and renamed over it, as KDE does.
  void Replace(const std::string& text) {
    std::ofstream(dir_ / "kdeglobals.new", std::ios::binary) << text;
    fs::rename(dir_ / "kdeglobals.new", File());
  }
  void Turn() { app.HandleMessage(); }

  ui::TApplication app;
  fs::path dir_;
  std::optional<std::string> oldConfig_;
};

TEST_F(KdeMotionWatch, FollowsTheFileAtStartAndThroughEveryWayItChanges) {
  Write(kStill);
  auto watch = ui::WatchDesktopMotion(app);
  ASSERT_NE(watch, nullptr);
  EXPECT_TRUE(app.ReducedMotion()) << "read at start";
  Replace(kMoving);
  Turn();
  EXPECT_FALSE(app.ReducedMotion()) << "renamed over";
  Write(kStill);
  Turn();
  EXPECT_TRUE(app.ReducedMotion()) << "written in place";
  fs::remove(File());
  Turn();
  EXPECT_FALSE(app.ReducedMotion()) << "removed";
  Replace(kStill);
  Turn();
  EXPECT_TRUE(app.ReducedMotion()) << "made again";
  // Other files of the folder leave it be.
  std::ofstream(dir_ / "kwinrc") << kMoving;
  Turn();
  EXPECT_TRUE(app.ReducedMotion());
}

TEST_F(KdeMotionWatch, FilesThatCannotBeTrustedSayNothingAndNeverStopTheLoop) {
  Write(kStill);
  auto watch = ui::WatchDesktopMotion(app);
  ASSERT_TRUE(app.ReducedMotion());

  // A pipe in its place would block a plain open or read for ever.
  fs::remove(File());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  Turn();
  EXPECT_FALSE(app.ReducedMotion());

  fs::remove(File());
  fs::create_directory(File());
  Turn();
  EXPECT_FALSE(app.ReducedMotion());

  fs::remove(File());
  std::string huge = kStill;
  huge.resize(2 * 1024 * 1024, '#');
  Write(huge);
  Turn();
  EXPECT_FALSE(app.ReducedMotion()) << "larger than KDE writes";

  Write(std::string("\0\xff[KDE]\n\x01", 9));
  Turn();
  EXPECT_FALSE(app.ReducedMotion());
}

TEST_F(KdeMotionWatch, NothingIsWatchedWhereTheCommandLineChose) {
  Write(kStill);
  app.Choices.ReducedMotion = false;
  EXPECT_EQ(ui::WatchDesktopMotion(app), nullptr);
  EXPECT_FALSE(app.ReducedMotion());
}

}  // namespace
