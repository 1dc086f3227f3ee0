/*
 * Chooses which response bodies travel through an address and ties such addresses to fetch
 * requests. A download passes raw reads to its request and takes it out of the registry once the
 * body is drained or cancelled. An upload holds a prepared HTTP request until its body arrives,
 * then starts it.
 */
#include "http/addressed_bodies.h"

#include <cctype>
#include <cstdlib>

namespace velmora::fw {

namespace {
bool equals_ignoring_case(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}
}  // namespace

bool wants_body_address(const Json& head) {
  int status = head.value("status", 0);
  // Statuses that carry no body.
  if (status == 101 || status == 103 || status == 204 || status == 205 || status == 304) return false;
  auto headers = head.find("headers");
  if (headers == head.end() || !headers->is_array()) return true;
  for (const auto& pair : *headers) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
    if (!equals_ignoring_case(pair[0].get<std::string>(), "content-length")) continue;
    const std::string value = pair[1].get<std::string>();
    char* end = nullptr;
    long long length = std::strtoll(value.c_str(), &end, 10);
    // A length that is not a plain number counts as unknown: "12, 12" stops at the comma and goes
    // through an address.
    if (end == value.c_str() || *end != '\0' || length < 0) return true;
    // 65536 bytes still go inline, 65537 do not.
    return length > kInlineBodyLimit;
  }
  return true;  // unknown length
}

void AddressedDownload::read(std::function<void(RawBodyPiece)> deliver) {
  // The callback holds a weak pointer and a copied rid, so it neither keeps the registry alive nor
  // needs this object.
  std::weak_ptr<FetchRegistry> registry = registry_;
  request_->read_raw(std::move(deliver), [registry, rid = request_->rid()] {
    if (auto r = registry.lock()) r->remove(rid);
  });
}

void AddressedDownload::cancel() {
  if (auto r = registry_.lock()) r->remove(request_->rid());
  request_->cancel();
}

void AddressedUpload::deliver(std::string body) {
  if (request_->cancelled()) return;  // the page gave up meanwhile
  // The request is moved out below, so an upload can start once.
  http_.body = std::move(body);
  start_(std::move(http_));
}

void AddressedUpload::deliver_shared(SharedBytes body) {
  if (request_->cancelled()) return;
  // Leaves one body set, not both.
  http_.body.reset();
  http_.shared_body = std::move(body);
  start_(std::move(http_));
}

void AddressedUpload::fail(const std::string& why) { request_->finish(why); }

}  // namespace velmora::fw
