// The remembered places' file on a POSIX file system: its folder, its
// atomic replacement, and files that cannot be trusted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/forms/remembered_place.h"

namespace {

namespace fs = std::filesystem;
using ui::TRememberedPlace;

// Each test gets its own temporary folder, and the file lies two folders below it that do not yet
// exist, so storing has to make them.
class RememberedPlacesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cpu-gauge-places.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "state" / "cpu-gauge" / "position").string();
  }
  void TearDown() override {
    // Gives the owner full rights on the temporary folder so remove_all can go through it; errors
    // go to ec, so teardown never throws.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Makes the parent folders first and writes the bytes unchanged.
  void Write(const std::string& text) {
    fs::create_directories(fs::path(file_).parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  fs::path dir_;
  // As the program takes it: the path's bytes.
  std::string file_;
};

// A store returns no message when it works, and leaves no file_ + ".new" behind.
TEST_F(RememberedPlacesFile, IsWrittenWholeIntoAFolderMadeForItAndReadBack) {
  const std::vector<TRememberedPlace> places{{"DP-1", 1920, 1080, 1350, 540}};
  EXPECT_EQ(ui::StoreRememberedPlaces(file_, places), std::nullopt);
  const ui::TRememberedPlaces read = ui::LoadRememberedPlaces(file_);
  // Made private to the user, as the desktop's state folders are.
  struct stat folder {};
  ASSERT_EQ(::stat((dir_ / "state" / "cpu-gauge").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Places, places);
  EXPECT_FALSE(fs::exists(file_ + ".new"));
}

// A missing file just means no places; a folder in its place, a 1 MiB file or an unreadable file
// each gives its own message, and storing over a folder fails too.
TEST_F(RememberedPlacesFile, AMissingFileIsNoErrorAndABadOneIsOne) {
  EXPECT_EQ(ui::LoadRememberedPlaces(file_).Error, "");
  fs::create_directories(file_);  // a folder in its place
  EXPECT_EQ(ui::LoadRememberedPlaces(file_).Error, "is not a file");
  EXPECT_TRUE(ui::StoreRememberedPlaces(file_, {{"DP-1", 1, 1, 0, 0}}).has_value());
  fs::remove(file_);
  Write(std::string(1 << 20, 'x'));
  EXPECT_EQ(ui::LoadRememberedPlaces(file_).Error, "is too large");
  if (::geteuid() != 0) {  // root reads whatever the permissions say
    Write("1920x1080 1 1 DP-1\n");
    fs::permissions(file_, fs::perms::none);
    EXPECT_EQ(ui::LoadRememberedPlaces(file_).Error, "cannot be read");
  }
}

// When "state" is a regular file the folder cannot exist: loading finds no places and no error,
// while storing reports which folder it could not make, followed by the reason.
TEST_F(RememberedPlacesFile, AFileWhereItsFolderShouldBeLeavesNoPlacesAndSaysWhyItCannotStore) {
  std::ofstream(dir_ / "state") << "not a folder";
  EXPECT_EQ(ui::LoadRememberedPlaces(file_).Error, "") << "no places there, and no error";
  const std::optional<std::string> failure =
      ui::StoreRememberedPlaces(file_, {{"DP-1", 1, 1, 0, 0}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->starts_with("cannot make " + (dir_ / "state" / "cpu-gauge").string() + ": "))
      << *failure;
}

// An absolute XDG_STATE_HOME is used as given; a relative one is ignored in favour of
// HOME/.local/state. Both variables are put back afterwards.
TEST(RememberedPlacesFileName, FollowsXdgStateHomeAndIgnoresARelativeOne) {
  const char* oldState = std::getenv("XDG_STATE_HOME");
  const std::string saved = oldState ? oldState : "";
  ::setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  EXPECT_EQ(ui::RememberedPlacesFile(), "/somewhere/state/cpu-gauge/position");
  ::setenv("XDG_STATE_HOME", "relative", 1);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/user", 1);
  EXPECT_EQ(ui::RememberedPlacesFile(), "/home/user/.local/state/cpu-gauge/position");
  ::setenv("HOME", home.c_str(), 1);
  if (oldState) {
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
