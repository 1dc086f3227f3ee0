/*
 * Keeps a mutex-guarded set of path strings, with one instance shared across the process; a path
 * matches only when spelt exactly as it was added.
 */
#include "velmora/framework/facility_backends.h"

namespace velmora::fw {

void WriteAllowList::allow(const std::string& path) {
  std::lock_guard lock(mutex_);
  paths_.insert(path);
}

bool WriteAllowList::allowed(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return paths_.count(path) > 0;
}

std::shared_ptr<WriteAllowList> process_write_allow_list() {
  static const auto list = std::make_shared<WriteAllowList>();
  return list;
}

}  // namespace velmora::fw
