// The cost of one load sample, and of the ways of reading /proc/stat that
// the sampler chose between. The clock-rate probe takes 510 ms by design and is not
// benchmarked here.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "measure/linux/clock_rate_linux.h"
#include "measure/linux/counter_reader.h"
#include "measure/linux/proc_stat.h"

namespace {

// One whole sample as the tick takes it: pread on the kept descriptor, parse, compute.
void BM_GetCPUUsage(benchmark::State& state) {
  TSystemTimes last{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetCPUUsage(last));
  }
}
BENCHMARK(BM_GetCPUUsage);

// Only the read: the kernel renders /proc/stat for every pread.
void BM_ReadKeptDescriptor(benchmark::State& state) {
  measure::ProcStatReader reader;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.Read());
  }
}
BENCHMARK(BM_ReadKeptDescriptor);

// The alternative: open, read and close for every sample.
void BM_ReadOpenReadClose(benchmark::State& state) {
  std::array<char, 4096> buffer{};
  for (auto _ : state) {
    const int fd = open("/proc/stat", O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(read(fd, buffer.data(), buffer.size()));
    close(fd);
  }
}
BENCHMARK(BM_ReadOpenReadClose);

// The usual C++ way, for comparison: an ifstream and an allocated string.
void BM_ReadIfstream(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream file("/proc/stat");
    std::string line;
    std::getline(file, line);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_ReadIfstream);

// Only the parse, over a real copy of the file.
void BM_ParseProcStat(benchmark::State& state) {
  std::ifstream file("/proc/stat");
  std::stringstream contents;
  contents << file.rdbuf();
  const std::string text = contents.str();
  for (auto _ : state) {
    benchmark::DoNotOptimize(measure::ParseProcStat(text));
  }
}
BENCHMARK(BM_ParseProcStat);

// One counter reading, the probe's unit of work apart from its sleeps.
void BM_ReadCycleCounter(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(measure::ReadCycleCounter());
  }
}
BENCHMARK(BM_ReadCycleCounter);

}  // namespace

BENCHMARK_MAIN();
