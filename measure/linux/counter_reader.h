#pragma once
/// Where the load sampler gets its counter text from: /proc/stat, or a fake in tests.

#include <array>
#include <optional>
#include <string_view>

namespace measure {

/// A source of the kernel's counter text (the format of /proc/stat).
class CounterReader {
 public:
  virtual ~CounterReader() = default;
  /// The current text, valid until the next call; nullopt when it cannot be read.
  virtual std::optional<std::string_view> Read() = 0;
};

/// Reads a /proc/stat-like file through one descriptor kept open between samples.
/// pread at offset 0 makes the kernel render the file afresh, so a sample costs one
/// system call and no allocation. The descriptor is opened on the first read and
/// opened again after a failed one, so a file that appears later is picked up.
class ProcStatReader final : public CounterReader {
 public:
  explicit ProcStatReader(const char* path = "/proc/stat") noexcept;
  ~ProcStatReader() override;
  ProcStatReader(const ProcStatReader&) = delete;
  ProcStatReader& operator=(const ProcStatReader&) = delete;

  std::optional<std::string_view> Read() override;

 private:
  // The aggregate "cpu " line comes first and is under 300 bytes; the rest of the
  // file is not needed, so a page is plenty.
  static constexpr std::size_t kBufferSize = 4096;

  const char* path_;
  int fd_ = -1;
  std::array<char, kBufferSize> buffer_{};
};

/// The reader GetCPUUsage(last) uses: /proc/stat, kept open for the whole run.
CounterReader& DefaultCounterReader();

}  // namespace measure
