/*
 * Implements the /proc/stat reader: the descriptor is opened on first use, read from offset 0 on
 * every call, and closed and reset after a failed read, so the next call opens the file again.
 */
#include "measure/linux/counter_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace measure {

ProcStatReader::ProcStatReader(const char* path) noexcept : path_(path) {}

ProcStatReader::~ProcStatReader() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::optional<std::string_view> ProcStatReader::Read() {
  if (fd_ < 0) {
    fd_ = ::open(path_, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      return std::nullopt;
    }
  }
  ssize_t got;
  do {
    got = ::pread(fd_, buffer_.data(), buffer_.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // Drop the descriptor so the next sample starts from a fresh open.
    ::close(fd_);
    fd_ = -1;
    return std::nullopt;
  }
  // The view points into buffer_, holds at most 4096 bytes and is overwritten by the next Read.
  return std::string_view(buffer_.data(), static_cast<std::size_t>(got));
}

CounterReader& DefaultCounterReader() {
  static ProcStatReader reader;
  return reader;
}

}  // namespace measure
