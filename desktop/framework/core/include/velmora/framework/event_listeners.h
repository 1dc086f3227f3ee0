#pragma once
// Native event listeners by event name. Thread-safe; handlers run outside the
// lock, so a handler may listen or unlisten.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "velmora/framework/app_handle.h"

namespace velmora::fw {

class EventListeners {
 public:
  ListenerId listen(const std::string& event, EventHandler handler);
  void unlisten(ListenerId id);
  // Calls every handler registered for `event`; answers how many ran.
  std::size_t dispatch(const std::string& event, const Json& payload);

 private:
  std::mutex mutex_;
  ListenerId next_ = 1;
  std::map<ListenerId, std::pair<std::string, EventHandler>> handlers_;
};

}  // namespace velmora::fw
