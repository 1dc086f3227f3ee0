#pragma once
// How the process ends, and the exact lines written to standard error when
// start-up fails. A normal end (the last window closed) exits 0; every start-up
// failure exits 101.
#include <string>
#include <string_view>

namespace velmora::fw {

inline constexpr int kExitOk = 0;
inline constexpr int kExitStartupFailure = 101;

inline constexpr std::string_view kContextThreadCreateFailure = "unable to create thread with 8MiB stack";
inline constexpr std::string_view kContextFailureLine = "the generated application context failed during creation";
inline constexpr std::string_view kBuildFailurePrefix = "error while building VELMORA";
inline constexpr std::string_view kSetupFailurePrefix = "Failed to setup app: ";

// "error while building VELMORA: <error>"
std::string build_failure_line(std::string_view error);
// "Failed to setup app: <error>"
std::string setup_failure_line(std::string_view error);

// Writes the line (and a line end) to standard error and ends the process with
// exit code 101 without running further start-up work.
[[noreturn]] void exit_startup_failure(std::string_view line);

}  // namespace velmora::fw
