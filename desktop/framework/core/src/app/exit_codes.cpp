#include "velmora/framework/exit_codes.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace velmora::fw {

std::string build_failure_line(std::string_view error) {
  return std::string(kBuildFailurePrefix) + ": " + std::string(error);
}

std::string setup_failure_line(std::string_view error) { return std::string(kSetupFailurePrefix) + std::string(error); }

void exit_startup_failure(std::string_view line) {
  std::cerr << line << std::endl;
  std::fflush(nullptr);
  // No destructors: other threads may still hold start-up objects.
  std::_Exit(kExitStartupFailure);
}

}  // namespace velmora::fw
