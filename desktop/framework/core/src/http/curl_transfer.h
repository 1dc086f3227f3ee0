#pragma once
// One prepared libcurl transfer: the easy handle with everything it points at
// (URL, header list, request body), built the same way for the blocking call
// and for the shared transfer engine.
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "http/curl_library.h"
#include "velmora/framework/http_client.h"

namespace velmora::fw::detail {

// Only what the loaded library made is ever released, so it is there.
struct CurlDeleter {
  void operator()(CURL* c) const { curl_library()->easy_cleanup(c); }
  void operator()(CURLU* u) const { curl_library()->url_cleanup(u); }
  void operator()(curl_slist* l) const { curl_library()->slist_free_all(l); }
};

struct CurlTransfer {
  CurlTransfer() = default;
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  // The request body can hold credentials: it does not outlive the transfer readable.
  ~CurlTransfer();

  HttpTransferObserver* observer = nullptr;
  std::string url;
  std::optional<std::string> body;         // libcurl reads it in place while the transfer runs
  std::optional<SharedBytes> shared_body;  // instead of `body`: held by its owner, read in place too
  HttpResponseHead head;
  bool in_block = false;
  bool head_sent = false;
  bool flow_controlled = false;  // on the engine: the observer's `has_room` may hold the transfer
  bool paused = false;           // held until the observer has room again
  std::unique_ptr<CURLU, CurlDeleter> curl_url;
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  std::unique_ptr<CURL, CurlDeleter> easy;
};

// Builds the transfer, or answers the failure text (also when libcurl cannot be
// loaded). The observer must outlive it.
// The transfer takes the request's body over rather than copying it.
std::optional<std::string> prepare_curl_transfer(HttpRequest request, const HttpClientOptions& options,
                                                 HttpTransferObserver& observer, std::unique_ptr<CurlTransfer>& out);

// The failure text of a finished transfer, or nothing when it succeeded.
std::optional<std::string> curl_transfer_outcome(const CurlTransfer& transfer, CURLcode code);

}  // namespace velmora::fw::detail
