/*
 * Delivers at most one answer per call: copies of a Resolver share one state, whose atomic flag
 * lets the first resolve or reject reach the sink and makes later ones return silently.
 */
#include "velmora/framework/invoke.h"

#include <atomic>

namespace velmora::fw {

struct Resolver::State {
  Sink sink;
  std::atomic<bool> settled{false};
};

Resolver::Resolver(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Resolver::resolve(Json value) {
  if (state_->settled.exchange(true)) return;
  if (state_->sink) state_->sink(true, std::move(value));
}

void Resolver::reject(std::string message) {
  if (state_->settled.exchange(true)) return;
  if (state_->sink) state_->sink(false, Json(std::move(message)));
}

bool Resolver::settled() const { return state_->settled.load(); }

}  // namespace velmora::fw
