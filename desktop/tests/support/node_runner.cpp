/*
 * Runs a Node script through a shell pipe and collects its output until it closes; the exit status
 * is not passed on.
 */
#include "support/node_runner.h"

#include <cstdio>

namespace velmora::testing {

std::string run_node(const std::string& harness_path, const std::string& script_path) {
  std::string out;
  FILE* pipe = popen(("node " + harness_path + " " + script_path + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

}  // namespace velmora::testing
