/*
 * Hands out random single-use ids for body endpoints and returns an endpoint to the one claim that
 * fits it. An entry leaves by being claimed, by expiring or through clear. There is no timer here:
 * issue, claim and sweep each remove what has expired. Endpoints are collected under the mutex and
 * abandoned after it is released, so that abandon can call back into the registry without a
 * deadlock.
 */
#include "velmora/framework/body_addresses.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace velmora::fw {

namespace {
constexpr std::size_t kIdBytes = 16;  // 128 bits

std::string random_id() {
  unsigned char bytes[kIdBytes];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no randomness for a body address");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(2 * kIdBytes);
  for (unsigned char b : bytes) {
    // High half first: 0xA7 becomes "a7".
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// Accepts just what random_id makes, 32 lowercase hex digits; "A7" in capitals is refused.
bool is_id(const std::string& text) {
  if (text.size() != 2 * kIdBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

BodyAddressRegistry::BodyAddressRegistry(std::chrono::milliseconds lifetime, Clock clock)
    : lifetime_(lifetime), clock_(std::move(clock)) {}

std::string BodyAddressRegistry::issue(BodyDirection direction, BodyAddressOwner owner,
                                       std::shared_ptr<BodyEndpoint> endpoint) {
  std::vector<std::shared_ptr<BodyEndpoint>> expired;
  std::string id;
  {
    std::lock_guard lock(mutex_);
    expired = take_expired_locked();
    // Draws again if the id is in use, since the assignment below would replace a live entry.
    do id = random_id();
    while (entries_.count(id));
    entries_[id] = Entry{direction, std::move(owner), clock_() + lifetime_, std::move(endpoint)};
  }
  for (auto& e : expired) e->abandon();
  return id;
}

std::shared_ptr<BodyEndpoint> BodyAddressRegistry::claim(const BodyClaim& claim) {
  std::vector<std::shared_ptr<BodyEndpoint>> dropped;
  std::shared_ptr<BodyEndpoint> granted;
  {
    std::lock_guard lock(mutex_);
    dropped = take_expired_locked();
    auto it = entries_.find(claim.id);
    if (it != entries_.end()) {
      Entry entry = std::move(it->second);
      entries_.erase(it);  // spent, whatever the outcome
      // A claim with the wrong frame, direction or owner still uses the address up, and its
      // endpoint is abandoned.
      bool fits = claim.top_frame && claim.direction == entry.direction && is_owner(entry.owner, claim.requester);
      if (fits) granted = std::move(entry.endpoint);
      else dropped.push_back(std::move(entry.endpoint));
    }
  }
  for (auto& e : dropped) e->abandon();
  return granted;
}

std::size_t BodyAddressRegistry::sweep() {
  std::vector<std::shared_ptr<BodyEndpoint>> expired;
  {
    std::lock_guard lock(mutex_);
    expired = take_expired_locked();
  }
  for (auto& e : expired) e->abandon();
  return expired.size();
}

std::size_t BodyAddressRegistry::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void BodyAddressRegistry::clear() {
  std::map<std::string, Entry> all;
  {
    std::lock_guard lock(mutex_);
    // The map is emptied first, so an endpoint that looks here while being abandoned finds no
    // entries.
    all.swap(entries_);
  }
  for (auto& [id, entry] : all) entry.endpoint->abandon();
}

// The caller must hold mutex_, and must abandon the returned endpoints after releasing it.
std::vector<std::shared_ptr<BodyEndpoint>> BodyAddressRegistry::take_expired_locked() {
  std::vector<std::shared_ptr<BodyEndpoint>> expired;
  auto now = clock_();
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The end is exclusive: issued at 5000 ms with a lifetime of 1000 ms, an address is gone at
    // 6000.
    if (now >= it->second.expires) {
      expired.push_back(std::move(it->second.endpoint));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  return expired;
}

std::optional<std::string> body_address_id(const std::string& path) {
  const std::string prefix = kBodyAddressPath;
  if (!path.starts_with(prefix)) return std::nullopt;
  // The whole rest of the path must be the id, so a trailing slash or further segment gives
  // nullopt.
  std::string id = path.substr(prefix.size());
  if (!is_id(id)) return std::nullopt;
  return id;
}

}  // namespace velmora::fw
