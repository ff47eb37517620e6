/*
 * Checks that ReadSystemTimes, given a function shaped like GetSystemTimes, maps its idle, kernel
 * and user outputs into TSystemTimes with no nice time. The tests then run GetCPUUsage over the
 * same fake. FakeGetSystemTimes answers from the global Answer that each test sets first, so a
 * failed call and counters going back can both be scripted.
 */
#include "measure/windows/system_times_windows.h"

#include <gtest/gtest.h>

namespace {

// What the stand-in for GetSystemTimes answers next.
struct Answer {
  bool succeed = true;
  std::uint64_t idle = 0;
  std::uint64_t kernel = 0;
  std::uint64_t user = 0;
};
// Global because the fake is a plain function pointer with nowhere else to keep state.
Answer next;

FILETIME AsFileTime(std::uint64_t v) {
  // A FILETIME keeps the low 32 bits first and the high 32 bits second.
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

BOOL WINAPI FakeGetSystemTimes(LPFILETIME idle, LPFILETIME kernel, LPFILETIME user) {
  if (!next.succeed) return FALSE;
  *idle = AsFileTime(next.idle);
  *kernel = AsFileTime(next.kernel);
  *user = AsFileTime(next.user);
  return TRUE;
}

TEST(GetSystemTimes, MapsItsArgumentsInOrderWithNoNiceTime) {
  // Each value sets both halves, so a mix-up of low and high words would show.
  next = {true, 0x1'0000'0005, 0x2'0000'0007, 0x3'0000'0009};
  // Prefilled with ones so the zero written for nice time is seen.
  TSystemTimes times{1, 1, 1, 1};
  ASSERT_TRUE(measure::ReadSystemTimes(&FakeGetSystemTimes, times));
  // Arguments arrive as idle, kernel, user but are stored as idle, user, kernel.
  EXPECT_EQ(times, (TSystemTimes{0x1'0000'0005, 0x3'0000'0009, 0x2'0000'0007, 0}));
}

TEST(GetSystemTimes, AFailedCallGivesZeroAndKeepsTheCounters) {
  TSystemTimes last{100, 200, 300, 0};
  next = {false};
  EXPECT_EQ(GetCPUUsage(last, &FakeGetSystemTimes), 0);
  EXPECT_EQ(last, (TSystemTimes{100, 200, 300, 0}));
  // The next good sample covers the whole interval since the last good one:
  // busy 100 + 500, idle 150.
  next = {true, 250, 800, 300};
  // Idle +150, user +100, kernel +500 gives a total of 600 and busy 450, so 75.
  EXPECT_EQ(GetCPUUsage(last, &FakeGetSystemTimes), 75);
  EXPECT_EQ(last, (TSystemTimes{250, 300, 800, 0}));
}

TEST(GetSystemTimes, CountersGoingBackGiveZeroAndBecomeTheBaseline) {
  TSystemTimes last{1000, 500, 1500, 0};
  next = {true, 900, 1400, 500};
  // Idle and kernel fell by 100, so the load is 0 and the sample replaces the baseline.
  EXPECT_EQ(GetCPUUsage(last, &FakeGetSystemTimes), 0);
  EXPECT_EQ(last, (TSystemTimes{900, 500, 1400, 0}));
}

TEST(GetSystemTimes, TheRealCallGivesALoadAndIdleInsideKernel) {
  TSystemTimes last{};
  const int load = GetCPUUsage(last);
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);
  // On the real call, idle time must lie inside kernel time.
  EXPECT_GE(last.KernelTime, last.IdleTime);
}

}  // namespace
