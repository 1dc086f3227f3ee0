#pragma once
// "native-handoff.log": one line per hand-off stage, "timestamp=<s> stage=<w> result=<w>".
// Only fixed words are ever written: never an intent id, state, verifier, token or URL.
#include <chrono>
#include <string>

#include "velmora/framework/app_handle.h"

namespace velmora {

inline constexpr const char* kHandoffLogFileName = "native-handoff.log";

// Appends one line; every failure (directory, open, write, poisoned lock) is silent.
void append_handoff_log(fw::AppHandle& app, const std::string& stage, const std::string& result);

// Whole seconds since the epoch; 0 for a time before 1970.
std::string handoff_log_timestamp(std::chrono::system_clock::time_point now);

}  // namespace velmora
