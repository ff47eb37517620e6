// libFuzzer target for the /proc/stat parser and the load arithmetic behind it: no input
// may crash, read out of bounds, overflow a signed value or give a load outside 0..100.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "measure/linux/counter_reader.h"
#include "measure/linux/proc_stat.h"

namespace {

class BytesReader final : public measure::CounterReader {
 public:
  explicit BytesReader(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Read() override { return text_; }

 private:
  std::string_view text_;
};

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = measure::ParseProcStat(text);
  if (parsed) {
    // Idle lies inside kernel time by construction.
    Check(parsed->KernelTime >= parsed->IdleTime);
  }

  // A sample from zeros, then one against the same counters, through the reader seam.
  TSystemTimes last{};
  BytesReader reader(text);
  const int first = GetCPUUsage(last, reader);
  Check(first >= 0 && first <= 100);
  Check(parsed ? last == *parsed : last == TSystemTimes{});
  Check(GetCPUUsage(last, reader) == 0);

  // The input split in two as two successive samples, in both orders.
  const std::size_t half = size / 2;
  const auto a = measure::ParseProcStat(text.substr(0, half));
  const auto b = measure::ParseProcStat(text.substr(half));
  if (a && b) {
    const int forward = measure::LoadBetween(*a, *b);
    const int backward = measure::LoadBetween(*b, *a);
    Check(forward >= 0 && forward <= 100);
    Check(backward >= 0 && backward <= 100);
  }
  return 0;
}
