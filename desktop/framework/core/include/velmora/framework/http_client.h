#pragma once
// The one libcurl client of the program. A request is performed either on the
// calling thread (perform_http_request) or on the shared transfer engine
// (http_transfer_engine.h); both report the response head and body as they
// arrive to an observer. Redirects are never followed, TLS peer and host
// verification stay on, and only the scheme given may be used.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::fw {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Bytes that something else holds (a sealed memory file mapped read-only), valid
// for as long as `owner` is kept.
struct SharedBytes {
  std::shared_ptr<const void> owner;
  std::string_view bytes;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // sent exactly as given (already checked by the caller)
  HeaderList headers;
  std::optional<std::string> body;
  // Sent instead of `body` when set: libcurl reads the bytes in place, with no copy.
  std::optional<SharedBytes> shared_body;
  std::optional<std::chrono::milliseconds> timeout;  // whole request
};

struct HttpResponseHead {
  int status = 0;
  std::string status_text;
  HeaderList headers;
  std::string url;
};

struct HttpClientOptions {
  std::string scheme = "https";  // the only protocol the transfer may use
  std::string ca_file;           // extra trust anchors (tests); verification is always on
  std::chrono::milliseconds connect_timeout{30000};
  // A transfer that receives nothing for this long fails as timed out (0: no limit).
  std::chrono::milliseconds idle_timeout{0};
  bool decode_content = true;  // ask for and undo gzip/deflate/brotli content encodings
};

class HttpTransferObserver {
 public:
  virtual ~HttpTransferObserver() = default;
  virtual void on_head(HttpResponseHead head) = 0;
  // Body bytes as they arrive; answering false ends the transfer with a failure.
  virtual bool on_data(std::string_view bytes) = 0;
  // Polled during the transfer; true aborts it.
  virtual bool cancelled() = 0;
  // Asked before each piece of the body on the transfer engine (never on the blocking call):
  // while it answers false the transfer reads nothing more from the network, and the engine
  // asks again until there is room.
  virtual bool has_room() { return true; }
  // Given by the engine before the transfer starts: the observer calls it (from any thread) once
  // room frees up after `has_room` answered false, so that the transfer goes on at once.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the interface's signature; an override keeps it.
  virtual void set_resume(std::function<void()> resume) { (void)resume; }
};

// Header names a page may not set (the transport owns them), lower-case.
bool is_forbidden_request_header(std::string_view name);

// A URL as libcurl reads it: its scheme and host (lower-cased) and the whole
// URL as it would be sent. Nothing when libcurl refuses it or cannot be loaded.
struct UrlAsSent {
  std::string scheme;
  std::string host;
  std::string url;
};
std::optional<UrlAsSent> url_as_sent(const std::string& url);

// Performs the request; answers nothing on success or the failure text.
std::optional<std::string> perform_http_request(const HttpRequest& request, const HttpClientOptions& options,
                                                HttpTransferObserver& observer);

}  // namespace velmora::fw
