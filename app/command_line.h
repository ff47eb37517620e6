#pragma once
/// The command line: --help and --version answer and end the program; any
/// other argument is a usage error; none at all starts the gauge.

#include <cstdio>
#include <optional>
#include <span>

namespace app {

/// The exit code to end with before the gauge starts, or nothing when it
/// should start. Answers go to `out`, usage errors to `err`.
std::optional<int> HandleCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err);

}  // namespace app
