/*
 * Checks that ProcStatReader takes its text from a file path on every call. It must show a rewrite
 * at once, fail on a missing or unreadable path and recover when the file appears, and read the
 * system's own counters when built with no path. TempFile supplies a unique scratch file for each
 * test.
 */
#include "measure/linux/counter_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "measure/linux/proc_stat.h"

namespace {

using measure::ProcStatReader;

// mkstemp replaces the XXXXXX with unique characters and creates the file. The descriptor is
// closed at once because every write goes through an ofstream by path, and the destructor removes
// the file.
class TempFile {
 public:
  TempFile() {
    char name[] = "/tmp/cpu-gauge-stat-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  void Write(const std::string& text) const {
    // Rewrite in place, as the kernel renders /proc/stat afresh for every read.
    std::ofstream(path_, std::ios::trunc) << text;
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// One reader reads twice, and the second read must see the first field changed to 11, so the
// reader may not keep earlier contents.
TEST(ProcStatReader, ReadsTheFileAfreshEveryTime) {
  TempFile file;
  file.Write("cpu  1 2 3 4 5 6 7 8 9 10\n");
  ProcStatReader reader(file.Path());
  auto text = reader.Read();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "cpu  1 2 3 4 5 6 7 8 9 10\n");
  file.Write("cpu  11 2 3 4 5 6 7 8 9 10\n");
  text = reader.Read();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "cpu  11 2 3 4 5 6 7 8 9 10\n");
}

// The TempFile only lends a unique name: the path with .missing appended does not exist until the
// ofstream below creates it. That file is removed by hand because TempFile removes only its own
// path.
TEST(ProcStatReader, AMissingFileFailsAndIsPickedUpWhenItAppears) {
  TempFile file;
  const std::string path = std::string(file.Path()) + ".missing";
  ProcStatReader reader(path.c_str());
  EXPECT_FALSE(reader.Read());
  TSystemTimes last{1, 2, 3, 4};
  // A failed read gives a load of 0 and leaves the baseline exactly as it was.
  EXPECT_EQ(GetCPUUsage(last, reader), 0);
  EXPECT_EQ(last, (TSystemTimes{1, 2, 3, 4}));

  std::ofstream(path) << "cpu  1 0 0 1 0 0 0 0 0 0\n";
  // The same reader succeeds once the file exists, so it does not remember the earlier failure.
  EXPECT_TRUE(reader.Read());
  std::remove(path.c_str());
}

TEST(ProcStatReader, AnUnreadableFileFails) {
  ProcStatReader reader("/proc/self/mem");  // opens, but pread at 0 fails (unmapped)
  EXPECT_FALSE(reader.Read());
  // A directory path must fail as well.
  ProcStatReader directory("/");
  EXPECT_FALSE(directory.Read());
}

TEST(ProcStatReader, ReadsTheAggregateLineOfTheRealFile) {
  // With no path the reader reads the live counters: the text must open with the aggregate "cpu "
  // line and parse.
  ProcStatReader reader;
  const auto text = reader.Read();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("cpu "));
  EXPECT_TRUE(measure::ParseProcStat(*text));
}

}  // namespace
