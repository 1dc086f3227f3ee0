/*
 * Keeps event handlers by id under a lock and calls those whose event name matches exactly.
 */
#include "velmora/framework/event_listeners.h"

namespace velmora::fw {

ListenerId EventListeners::listen(const std::string& event, EventHandler handler) {
  std::lock_guard lock(mutex_);
  ListenerId id = next_++;
  handlers_.emplace(id, std::make_pair(event, std::move(handler)));
  return id;
}

void EventListeners::unlisten(ListenerId id) {
  std::lock_guard lock(mutex_);
  handlers_.erase(id);
}

std::size_t EventListeners::dispatch(const std::string& event, const Json& payload) {
  std::vector<EventHandler> matching;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, entry] : handlers_) {
      if (entry.first == event) matching.push_back(entry.second);
    }
  }
  // Runs on copies outside the lock, so a handler may listen or unlisten. One removed meanwhile
  // still runs this round.
  for (const auto& handler : matching) handler(payload);
  return matching.size();
}

}  // namespace velmora::fw
