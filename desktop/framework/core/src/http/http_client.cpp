/*
 * Builds one libcurl easy handle for each HTTP request and passes what comes back to an
 * HttpTransferObserver. prepare_curl_transfer checks the request and fills a CurlTransfer;
 * perform_http_request then runs it on the calling thread, while HttpTransferEngine runs prepared
 * transfers on its own. The libcurl callbacks get that CurlTransfer as their user pointer and keep
 * their parsing state in it, so it must outlive the use of the handle. Both ways of running end in
 * curl_transfer_outcome, where an empty optional means success and a string is the failure text.
 */
#include "velmora/framework/http_client.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "http/curl_library.h"
#include "http/curl_transfer.h"
#include "velmora/framework/http_scope.h"
#include "velmora/framework/url.h"

namespace velmora::fw {

namespace detail {

CurlTransfer::~CurlTransfer() {
  easy.reset();  // libcurl may still point at the body until the handle goes
  // Wipes the owned body before its memory is released; the bytes behind shared_body are left as
  // they are.
  if (body && !body->empty()) OPENSSL_cleanse(body->data(), body->size());
}

}  // namespace detail

namespace {

using detail::CurlDeleter;
using detail::CurlTransfer;

// The largest upload piece libcurl takes.
constexpr long kLargeBodyBytes = 2L << 20;

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // may hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Returns a slice of the same storage, so the result is valid only as long as the text behind it.
// Line breaks are cut at the end only, which is where a raw header line carries them.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// libcurl calls this once per line: the status line, each header, then the blank line. in_block is
// true between the status line and the blank line. Each path returns the full size, because any
// other value would make libcurl abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  std::string_view line(data, size * count);
  std::string_view content = trim(line);
  if (!t->in_block) {
    // Trailers that follow a chunked body also arrive here, outside a block, and are dropped.
    if (!line.starts_with("HTTP/")) return size * count;
    // Status line: "HTTP/1.1 200 OK" (HTTP/2 has no reason phrase).
    t->head = HttpResponseHead{};
    // The line above cleared the whole head, so the URL has to be put back for each new block.
    t->head.url = t->url;
    auto first_space = content.find(' ');
    if (first_space != std::string_view::npos) {
      std::string_view rest = content.substr(first_space + 1);
      auto second_space = rest.find(' ');
      // For "HTTP/1.1 404 Not Found" the rest is "404 Not Found", giving 404 and "Not Found". For
      // "HTTP/2 200" there is no second space, and substr up to npos takes the whole "200".
      std::string code(rest.substr(0, second_space));
      t->head.status = std::atoi(code.c_str());
      if (second_space != std::string_view::npos)
        t->head.status_text = std::string(trim(rest.substr(second_space + 1)));
    }
    t->in_block = true;
    return size * count;
  }
  if (content.empty()) {
    t->in_block = false;
    // Informational answers (100 Continue, 103 Early Hints) precede the real one.
    if (t->head.status >= 200 && !t->head_sent) {
      // Set so that on_head runs at most once for a transfer; curl_transfer_outcome later reads it
      // to tell whether a real answer came.
      t->head_sent = true;
      t->observer->on_head(t->head);
    }
    return size * count;
  }
  // A line that starts with a blank continues the previous header, and is joined to its value with
  // one space.
  if ((line.front() == ' ' || line.front() == '\t') && !t->head.headers.empty()) {
    t->head.headers.back().second += " ";
    t->head.headers.back().second += content;
    return size * count;
  }
  auto colon = content.find(':');
  if (colon == std::string_view::npos) return size * count;
  // Splits at the first colon only, so "X-Time: 12:30" gives "x-time" and "12:30". A repeated
  // header gets an entry of its own, in order of arrival.
  t->head.headers.emplace_back(lower(trim(content.substr(0, colon))), std::string(trim(content.substr(colon + 1))));
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  // A full sink holds the transfer: libcurl keeps these bytes and offers them again once resumed.
  if (t->flow_controlled && !t->observer->has_room()) {
    // HttpTransferEngine::run looks for this flag, clears it once the sink has room and resumes
    // the handle. Without it the transfer would stay paused.
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // A sink that refuses more bytes ends the transfer (libcurl reports a write error).
  if (!t->observer->on_data(std::string_view(data, size * count))) return 0;
  return size * count;
}

// A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which curl_transfer_outcome
// reports as a cancellation. libcurl also calls this while no bytes move, so a stalled request can
// still be cancelled.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlTransfer*>(user);
  return t->observer->cancelled() ? 1 : 0;
}

// Colons, blanks and line breaks are not among these characters, so a header name cannot end its
// line early or start another one.
bool is_token_char(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// Compares in lower case, so the spelling of the caller does not matter. prepare_curl_transfer
// silently skips the headers named here instead of failing the request.
bool is_forbidden_request_header(std::string_view name) {
  static const char* const kForbidden[] = {"accept-charset",
                                           "accept-encoding",
                                           "connection",
                                           "content-length",
                                           "cookie",
                                           "cookie2",
                                           "date",
                                           "dnt",
                                           "expect",
                                           "host",
                                           "keep-alive",
                                           "te",
                                           "trailer",
                                           "transfer-encoding",
                                           "upgrade",
                                           "via",
                                           "proxy-authorization"};
  std::string key = lower(name);
  if (key.starts_with("proxy-") || key.starts_with("sec-")) return true;
  return std::any_of(std::begin(kForbidden), std::end(kForbidden), [&](const char* f) { return key == f; });
}

namespace detail {

// Returns the failure text and leaves `out` untouched, or returns nothing and hands the finished
// transfer over in `out`. The observer is kept as a plain pointer and must outlive the transfer.
std::optional<std::string> prepare_curl_transfer(HttpRequest request, const HttpClientOptions& options,
                                                 HttpTransferObserver& observer, std::unique_ptr<CurlTransfer>& out) {
  std::string unavailable;
  const CurlLibrary* curl = curl_library(&unavailable);
  if (!curl) return "HTTP is unavailable: " + unavailable;
  auto t = std::make_unique<CurlTransfer>();
  t->observer = &observer;
  t->url = request.url;
  // Taken over, not copied: a body of megabytes would otherwise be copied once more.
  t->body = std::move(request.body);
  t->shared_body = std::move(request.shared_body);

  t->curl_url.reset(curl->url());
  if (!t->curl_url || curl->url_set(t->curl_url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK)
    return "Invalid URL: " + request.url;
  // The URL that was checked is the URL that is sent: refuse any rewriting.
  char* readback = nullptr;
  if (curl->url_get(t->curl_url.get(), CURLUPART_URL, &readback, 0) != CURLUE_OK) return "Invalid URL: " + request.url;
  std::string sent(readback);
  curl->free(readback);
  // libcurl resolves dot segments while parsing, for example: "/a/../b" reads back as "/b" and is
  // refused here.
  if (sent != request.url) return "URL not allowed by the HTTP scope: " + request.url;
  char* host = nullptr;
  std::string host_text;
  // If the host cannot be read, host_text stays empty, does not count as loopback, and the usual
  // proxy settings apply.
  if (curl->url_get(t->curl_url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    host_text = host;
    curl->free(host);
  }

  // slist_append returns the head of the list, which is the same pointer as before once the list
  // has an entry. The old pointer is therefore released first: a plain reset would free the list
  // it was just given.
  auto append_header = [&](const std::string& line) {
    curl_slist* next = curl->slist_append(t->headers.get(), line.c_str());
    if (next) {
      (void)t->headers.release();
      t->headers.reset(next);
    }
  };
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return is_token_char(c); }))
      return "Invalid header name: " + name;
    // A line break would begin another header and a zero byte would cut the line at c_str. The
    // explicit length 3 keeps the zero byte in the search set.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "Invalid value of the header " + name;
    if (is_forbidden_request_header(name)) continue;
    std::string_view v = trim(value);
    // libcurl reads "Name:" without a value as an order to remove that header; "Name;" is its form
    // for sending one with an empty value.
    append_header(v.empty() ? name + ";" : name + ": " + std::string(v));
  }
  // Removes the "Expect: 100-continue" libcurl may add to larger uploads, which would make it wait
  // for the server before sending the body.
  append_header("Expect:");

  t->easy.reset(curl->easy_init());
  if (!t->easy) return "Request to " + request.url + " failed: out of memory";
  CURL* c = t->easy.get();

  curl->easy_setopt(c, CURLOPT_CURLU, t->curl_url.get());
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, options.scheme.c_str());
  // A redirect reaches the observer as an ordinary 3xx response. Following it would request a URL
  // that never went through the comparison above.
  curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl->easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  // Keeps libcurl from using signals for timeouts, which would not work with transfers on several
  // threads.
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Without this, a proxy's answer to CONNECT would reach on_header, and its status 200 would be
  // taken for the server's own head.
  curl->easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // A proxy would look for a loopback address on its own machine, so such hosts are contacted
  // directly.
  if (is_loopback_host(host_text)) curl->easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  if (request.timeout)
    curl->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, request.timeout->count())));
  if (options.idle_timeout.count() > 0) {
    // Fewer than one byte a second for the whole span: the server hangs.
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up to whole seconds, since libcurl takes no fractions here and zero would switch the
    // check off: 1500 ms gives 2499 / 1000 = 2.
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                      static_cast<long>(std::max<long long>(1, (options.idle_timeout.count() + 999) / 1000)));
  }
  if (options.decode_content) curl->easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl->easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024L);
  curl->easy_setopt(c, CURLOPT_HTTPHEADER, t->headers.get());
  curl->easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
  // This address stays valid after the move into `out`, because moving a unique_ptr does not move
  // the object.
  curl->easy_setopt(c, CURLOPT_HEADERDATA, t.get());
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, t.get());
  // libcurl calls on_progress only when progress reporting is on.
  curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl->easy_setopt(c, CURLOPT_XFERINFODATA, t.get());
  curl->easy_setopt(c, CURLOPT_PRIVATE, t.get());

  // Tells libcurl to expect no response body. A body in the request is not sent in this case.
  if (request.method == "HEAD") {
    curl->easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (t->body || t->shared_body) {
    // shared_body wins when both are set. libcurl does not copy POSTFIELDS, so the bytes must stay
    // in place until the handle is gone; the transfer holds both for that reason.
    std::string_view body = t->shared_body ? t->shared_body->bytes : std::string_view(*t->body);
    curl->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Never a null pointer: libcurl would read the body from standard input instead.
    curl->easy_setopt(c, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    // Each write of the body is one turn of the transfer loop: in the default
    // pieces (64 KiB) a body of megabytes takes hundreds of them.
    if (body.size() > static_cast<std::size_t>(kLargeBodyBytes))
      curl->easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, kLargeBodyBytes);
    // POSTFIELDS turns the request into a POST; this replaces only the method word, so a PUT or
    // PATCH carries its body the same way.
    curl->easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET") {
    curl->easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl->easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  out = std::move(t);
  return std::nullopt;
}

// Cancellation is tested first and wins even over CURLE_OK, so a cancelled request never counts as
// a success. The observer must still be alive here.
std::optional<std::string> curl_transfer_outcome(const CurlTransfer& transfer, CURLcode code) {
  if (code == CURLE_ABORTED_BY_CALLBACK || transfer.observer->cancelled()) return std::string("Request cancelled");
  if (code == CURLE_OPERATION_TIMEDOUT) return "Request to " + transfer.url + " timed out";
  const std::string failed = "Request to " + transfer.url + " failed: ";
  if (code != CURLE_OK) return failed + curl_library()->easy_strerror(code);
  if (!transfer.head_sent) return failed + "no response";
  return std::nullopt;
}

}  // namespace detail

// Gives the scheme, host and full URL as libcurl reads them, or nothing if the library is absent,
// parsing fails or one of the three parts is missing. Scheme and host are lowered for comparison;
// the full URL is left as libcurl wrote it.
std::optional<UrlAsSent> url_as_sent(const std::string& url) {
  const detail::CurlLibrary* curl = detail::curl_library();
  if (!curl) return std::nullopt;
  std::unique_ptr<CURLU, CurlDeleter> parsed(curl->url());
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  UrlAsSent out;
  for (auto [part, into] :
       {std::pair{CURLUPART_SCHEME, &out.scheme}, {CURLUPART_HOST, &out.host}, {CURLUPART_URL, &out.url}}) {
    char* text = nullptr;
    if (curl->url_get(parsed.get(), part, &text, 0) != CURLUE_OK) return std::nullopt;
    *into = text;
    curl->free(text);
  }
  out.scheme = lower(out.scheme);
  out.host = lower(out.host);
  return out;
}

// Blocks until the transfer ends. The request is copied, body included, because
// prepare_curl_transfer takes its own by value.
std::optional<std::string> perform_http_request(const HttpRequest& request, const HttpClientOptions& options,
                                                HttpTransferObserver& observer) {
  std::unique_ptr<CurlTransfer> transfer;
  if (auto failure = detail::prepare_curl_transfer(request, options, observer, transfer)) return failure;
  // Avoids opening a connection for a request cancelled before libcurl could ask on_progress.
  if (observer.cancelled()) return std::string("Request cancelled");
  CURLcode code = detail::curl_library()->easy_perform(transfer->easy.get());
  return detail::curl_transfer_outcome(*transfer, code);
}

}  // namespace velmora::fw
