#pragma once
/// The user's config file: the options of the command line, one a line,
/// without their leading dashes, so that a gauge started from the desktop's
/// menu or at login follows them too. The program only ever reads it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace app {

/// The largest file read: a few options take a few dozen bytes, so a larger
/// file is something else named by mistake.
inline constexpr std::size_t kConfigMostBytes = std::size_t{64} * 1024;

/// What is wrong with a line, or with the whole file (line 0).
struct TConfigProblem {
  int Line = 0;
  std::string What;
  bool operator==(const TConfigProblem&) const = default;
};

/// What a file's text says: its good lines' settings, in order, and what is
/// wrong with the others. A problem with the whole file leaves no settings.
struct TConfig {
  std::vector<TSetting> Settings;
  std::vector<TConfigProblem> Problems;
};

/// Reads the text of a config file, any bytes at all, against `options`.
TConfig ParseConfig(std::string_view text, std::span<const TOption> options = Options());

/// What reading a config file from the system gave.
struct TConfigText {
  /// Its first bytes, at most one more than kConfigMostBytes, so that a
  /// file too large is told from one that just fits.
  std::string Bytes;
  /// There is no such file: no error for the file read when none is named.
  bool Missing = false;
  /// Why it cannot be read, as the system says it ("No such file or
  /// directory" too); empty when it was read.
  std::string Error;
};

// The platform's side (app/linux, app/windows).

/// The file read when the command line names none, in UTF-8:
/// $XDG_CONFIG_HOME/cpu-gauge/config (~/.config by default) on Linux,
/// %APPDATA%\cpu-gauge\config on Windows; none without a home for it.
std::optional<std::string> DefaultConfigFile();

/// Reads `file` (UTF-8) without waiting on anything for long: not a file
/// that never ends, nor a pipe whose writer never writes.
TConfigText ReadConfigFile(const std::string& file);

}  // namespace app
