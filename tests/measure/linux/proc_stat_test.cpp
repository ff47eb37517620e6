/*
 * Checks how ParseProcStat turns the aggregate "cpu " line into TSystemTimes, and which texts it
 * rejects. It also checks how GetCPUUsage, fed through a CounterReader or given counters directly,
 * treats failed reads and counters that go backwards. In every failing case the result is 0 and
 * the caller's baseline stays as it was. After a failure, the next good sample is measured from
 * the last good one.
 */
#include "measure/linux/proc_stat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using measure::CounterReader;
using measure::ParseProcStat;

// Counters as (idle, user, kernel, nice); kernel includes idle.
TSystemTimes Times(std::uint64_t idle, std::uint64_t user, std::uint64_t kernel,
                   std::uint64_t nice = 0) {
  // Fields are given in TSystemTimes order, with user ahead of kernel, although the helper's
  // parameters take idle first.
  return TSystemTimes{idle, user, kernel, nice};
}

// Traced: idle = idle 400 + iowait 50 = 450. Kernel = system 30 + irq 6 + softirq 7 + steal 8 +
// the 450 idle = 501. User and nice are taken as they stand, and the per-CPU and intr lines are
// ignored.
TEST(ParseProcStat, MapsTheAggregateLineSoIdleLiesInsideKernel) {
  // user nice system idle iowait irq softirq steal guest guest_nice
  const auto t = ParseProcStat(
      "cpu  100 20 30 400 50 6 7 8 90 10\n"
      "cpu0 50 10 15 200 25 3 3 4 45 5\n"
      "intr 12345 0 0\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->IdleTime, 400U + 50U);
  EXPECT_EQ(t->UserTime, 100U);  // guest 90 is inside already
  EXPECT_EQ(t->KernelTime, 30U + 6U + 7U + 8U + 400U + 50U);
  EXPECT_EQ(t->NiceTime, 20U);  // guest_nice 10 is inside already
}

TEST(ParseProcStat, TakesEightFieldsAndMore) {
  // Eight fields are the least accepted, and fields past the tenth are ignored. One or two spaces
  // may follow "cpu", and a space may come before the newline.
  EXPECT_TRUE(ParseProcStat("cpu  1 2 3 4 5 6 7 8\n"));
  EXPECT_TRUE(ParseProcStat("cpu  1 2 3 4 5 6 7 8 9 10 11 12 13\n"));
  EXPECT_TRUE(ParseProcStat("cpu 1 2 3 4 5 6 7 8 9 10\n"));
  EXPECT_TRUE(ParseProcStat("cpu  1 2 3 4 5 6 7 8 9 10 \n"));
}

// The aggregate line need not be the first line.
TEST(ParseProcStat, FindsTheLineAfterOthers) {
  const auto t = ParseProcStat("something 1\ncpu  1 2 3 4 5 6 7 8 0 0\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->UserTime, 1U);
}

TEST(ParseProcStat, ReadsFull64BitCounters) {
  // The largest 64-bit value parses exactly, with no loss through a narrower type.
  const auto t = ParseProcStat("cpu  18446744073709551615 0 0 0 0 0 0 0 0 0\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->UserTime, UINT64_MAX);
}

// One rejected input; the name becomes the suffix of the generated test name.
struct BadCase {
  const char* name;
  std::string_view text;
};

class BadInput : public testing::TestWithParam<BadCase> {};

// Each bad text is rejected by the parser, and the same text served through a reader yields 0 and
// leaves the baseline untouched.
TEST_P(BadInput, GivesZeroAndKeepsTheCounters) {
  const BadCase& c = GetParam();
  EXPECT_FALSE(ParseProcStat(c.text));

  struct Fake : CounterReader {
    std::string_view text;
    // Returns the case's view as it stands, so the embedded NUL case reaches the parser whole.
    std::optional<std::string_view> Read() override { return text; }
  } reader;
  reader.text = c.text;
  TSystemTimes last = Times(1, 2, 3, 4);
  EXPECT_EQ(GetCPUUsage(last, reader), 0);
  EXPECT_EQ(last, Times(1, 2, 3, 4));
}

// Fields must be separated by spaces, not tabs, and the line must end in a newline.
// KernelSumOverflows fails because system at the maximum plus idle 1 overflows the kernel sum, and
// TotalOverflows because user at the maximum plus kernel 1 overflows the total. The NUL case
// passes length 27 so the view keeps the NUL and the rest of the line.
INSTANTIATE_TEST_SUITE_P(
    Part1_1, BadInput,
    testing::Values(BadCase{"Empty", ""}, BadCase{"OnlyNewline", "\n"},
                    BadCase{"NoCpuLine", "intr 1 2 3\nctxt 4\n"},
                    BadCase{"PerCpuLineOnly", "cpu0 1 2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"NoSpaceAfterCpu", "cpu1 2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"TruncatedMidLine", "cpu  100 20 30 400 50 6 7 8 9"},
                    BadCase{"TruncatedAfterPrefix", "cpu "},
                    BadCase{"SevenFields", "cpu  1 2 3 4 5 6 7\n"}, BadCase{"NoFields", "cpu  \n"},
                    BadCase{"Letters", "cpu  1 2 x 4 5 6 7 8 9 10\n"},
                    BadCase{"DigitsThenLetters", "cpu  1 2 3x 4 5 6 7 8 9 10\n"},
                    BadCase{"Negative", "cpu  1 -2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"Plus", "cpu  1 +2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"Decimal", "cpu  1 2.5 3 4 5 6 7 8 9 10\n"},
                    BadCase{"Tab", "cpu  1\t2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"Overflow", "cpu  18446744073709551616 2 3 4 5 6 7 8 9 10\n"},
                    BadCase{"KernelSumOverflows", "cpu  0 0 18446744073709551615 1 0 0 0 0 0 0\n"},
                    BadCase{"TotalOverflows", "cpu  18446744073709551615 1 0 0 0 0 0 0 0 0\n"},
                    BadCase{"NulInside", std::string_view("cpu  1 2 3\0 4 5 6 7 8 9 10\n", 27)}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(GetCPUUsage, AFailedReadGivesZeroAndKeepsTheCounters) {
  struct Failing : CounterReader {
    // A reader that always fails stands for an unreadable file.
    std::optional<std::string_view> Read() override { return std::nullopt; }
  } reader;
  TSystemTimes last = Times(1, 2, 3, 4);
  EXPECT_EQ(GetCPUUsage(last, reader), 0);
  EXPECT_EQ(last, Times(1, 2, 3, 4));
}

TEST(GetCPUUsage, ANextSuccessfulSampleCoversTheWholeInterval) {
  struct Scripted : CounterReader {
    // Counts calls so that each read returns the next scripted answer.
    int call = 0;
    std::optional<std::string_view> Read() override {
      switch (call++) {
        case 0:
          return "cpu  100 0 0 100 0 0 0 0 0 0\n";
        case 1:
          return std::nullopt;
        default:
          return "cpu  250 0 0 150 0 0 0 0 0 0\n";
      }
    }
  } reader;
  TSystemTimes last{};
  // Against zeros: user 100, idle 100, kernel 100 (idle inside), total 200, busy 100, so 50.
  EXPECT_EQ(GetCPUUsage(last, reader), 50);  // since boot: 100 of 200
  EXPECT_EQ(GetCPUUsage(last, reader), 0);   // failed
  // From the first sample: user +150, idle and kernel +50, total 200, busy 200 - 50 = 150, so 75.
  EXPECT_EQ(GetCPUUsage(last, reader), 75);  // 150 busy of 200 since the first
}

TEST(GetCPUUsage, BackwardsCountersBecomeTheBaseline) {
  TSystemTimes last = Times(1000, 500, 1500);
  // Idle and kernel fell from 1000 and 1500, so the load is 0 and these counters replace the
  // baseline.
  EXPECT_EQ(GetCPUUsage(last, Times(900, 500, 1400)), 0);
  // From the new baseline: user +150, kernel +50 of which idle +50, total 200, busy 150, so 75.
  EXPECT_EQ(GetCPUUsage(last, Times(950, 650, 1450)), 75);  // 150 + 50 busy, 50 idle
}

// Uses the live counters through the overload that takes no reader.
TEST(GetCPUUsage, ReadsTheRealProcStat) {
  TSystemTimes last{};
  const int first = GetCPUUsage(last);
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 100);
  // After the call the baseline must hold real counters, not zeros.
  EXPECT_NE(last, (TSystemTimes{0, 0, 0, 0}));
  EXPECT_GE(last.KernelTime, last.IdleTime);
  const int second = GetCPUUsage(last);
  EXPECT_GE(second, 0);
  EXPECT_LE(second, 100);
}

}  // namespace
