#pragma once
// The HTTP facility's side of body addresses: a response body that a page
// reads raw from its address, and a request that waits for its body to be
// sent to its address before it starts.
#include <functional>
#include <memory>

#include "velmora/framework/body_addresses.h"
#include "velmora/framework/fetch_registry.h"
#include "velmora/framework/json.h"

namespace velmora::fw {

// Bodies of at most this many bytes go to the page in a script message; for
// them one message is quicker than a request on the embedded origin. Longer
// ones, and those of unknown length, go through an address.
inline constexpr long long kInlineBodyLimit = 64 * 1024;

// Whether a response, as the page receives its head, should be read through an address.
bool wants_body_address(const Json& head);

class AddressedDownload : public BodyEndpoint, public RawBodySource {
 public:
  AddressedDownload(std::shared_ptr<FetchRequest> request, std::weak_ptr<FetchRegistry> registry)
      : request_(std::move(request)), registry_(std::move(registry)) {}

  void read(std::function<void(RawBodyPiece)> deliver) override;
  void cancel() override;
  void abandon() override { cancel(); }

 private:
  std::shared_ptr<FetchRequest> request_;
  std::weak_ptr<FetchRegistry> registry_;
};

class AddressedUpload : public BodyEndpoint, public RequestBodySink {
 public:
  using Start = std::function<void(HttpRequest)>;
  AddressedUpload(std::shared_ptr<FetchRequest> request, HttpRequest http, Start start)
      : request_(std::move(request)), http_(std::move(http)), start_(std::move(start)) {}

  void deliver(std::string body) override;
  void deliver_shared(SharedBytes body) override;
  void fail(const std::string& why) override;
  void abandon() override { fail("The request body was not sent"); }

 private:
  std::shared_ptr<FetchRequest> request_;
  HttpRequest http_;
  Start start_;
};

}  // namespace velmora::fw
