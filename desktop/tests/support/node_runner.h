#pragma once
#include <string>

namespace velmora::testing {

// Runs `node <harness_path> <script_path>` and returns what it printed on
// stdout and stderr together; empty when node could not be started.
std::string run_node(const std::string& harness_path, const std::string& script_path);

}  // namespace velmora::testing
