#pragma once
// The native service requests (sign-in, hand-off) over the framework's one HTTP
// client: one request at a time on the calling thread, TLS verification always
// on, no redirects, plain http only towards a loopback host, answers buffered
// and wiped after use, nothing logged (bodies and URLs can hold secrets).
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/framework/http_client.h"

namespace velmora {

struct ServiceRequest {
  std::string method = "POST";  // "POST" or "GET"
  std::string url;
  fw::HeaderList headers;
  std::string_view body;                         // not copied; the caller owns (and wipes) it
  std::chrono::milliseconds connect_timeout{0};  // 0: the library's default
  std::chrono::milliseconds total_timeout{0};    // 0: none
  std::string ca_file;
  const std::atomic<bool>* cancel = nullptr;  // set to abort the transfer
};

struct ServiceResponse {
  // False when the request could not be sent or no response head arrived
  // (refused, name resolution, TLS, time limit before the head, cancellation).
  bool head_received = false;
  long status = 0;
  // False when the head arrived but the body could not be read whole.
  bool body_read = false;
  std::string body;  // decoded to UTF-8 by the answer's charset (UTF-8 when none)
};

ServiceResponse perform_service_request(const ServiceRequest& request);

// Answers whether `url` may be sent at all: https, or http to a loopback host.
bool is_allowed_service_url(const std::string& url);

// Decodes a body by the charset of a Content-Type value: Latin-1 family and
// ASCII are converted, everything else is read as UTF-8 with invalid sequences
// replaced by U+FFFD.
std::string decode_body_text(std::string_view bytes, std::string_view content_type);

}  // namespace velmora
