#include "velmora/framework/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "velmora/framework/http_scope.h"
#include "velmora/framework/url.h"

namespace velmora::fw {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

struct Transfer {
  HttpTransferObserver* observer;
  std::string url;
  HttpResponseHead head;
  bool in_block = false;
  bool head_sent = false;
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  std::string_view content = trim(line);
  if (!t->in_block) {
    if (!line.starts_with("HTTP/")) return size * count;
    // Status line: "HTTP/1.1 200 OK" (HTTP/2 has no reason phrase).
    t->head = HttpResponseHead{};
    t->head.url = t->url;
    auto first_space = content.find(' ');
    if (first_space != std::string_view::npos) {
      std::string_view rest = content.substr(first_space + 1);
      auto second_space = rest.find(' ');
      std::string code(rest.substr(0, second_space));
      t->head.status = std::atoi(code.c_str());
      if (second_space != std::string_view::npos) t->head.status_text = std::string(trim(rest.substr(second_space + 1)));
    }
    t->in_block = true;
    return size * count;
  }
  if (content.empty()) {
    t->in_block = false;
    // Informational answers (100 Continue, 103 Early Hints) precede the real one.
    if (t->head.status >= 200 && !t->head_sent) {
      t->head_sent = true;
      t->observer->on_head(t->head);
    }
    return size * count;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !t->head.headers.empty()) {
    t->head.headers.back().second += " ";
    t->head.headers.back().second += content;
    return size * count;
  }
  auto colon = content.find(':');
  if (colon == std::string_view::npos) return size * count;
  t->head.headers.emplace_back(lower(trim(content.substr(0, colon))), std::string(trim(content.substr(colon + 1))));
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->observer->on_data(std::string_view(data, size * count));
  return size * count;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->observer->cancelled() ? 1 : 0;
}

bool is_token_char(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

bool is_forbidden_request_header(std::string_view name) {
  static const char* const kForbidden[] = {
      "accept-charset", "accept-encoding", "connection", "content-length", "cookie", "cookie2", "date", "dnt",
      "expect", "host", "keep-alive", "te", "trailer", "transfer-encoding", "upgrade", "via", "proxy-authorization"};
  std::string key = lower(name);
  if (key.starts_with("proxy-") || key.starts_with("sec-")) return true;
  return std::any_of(std::begin(kForbidden), std::end(kForbidden), [&](const char* f) { return key == f; });
}

std::optional<std::string> perform_http_request(const HttpRequest& request, const HttpClientOptions& options,
                                                HttpTransferObserver& observer) {
  init_curl_once();
  const std::string failed = "Request to " + request.url + " failed: ";

  std::unique_ptr<CURLU, CurlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK)
    return "Invalid URL: " + request.url;
  // The URL that was checked is the URL that is sent: refuse any rewriting.
  char* readback = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &readback, 0) != CURLUE_OK) return "Invalid URL: " + request.url;
  std::string sent(readback);
  curl_free(readback);
  if (sent != request.url) return "URL not allowed by the HTTP scope: " + request.url;
  char* host = nullptr;
  std::string host_text;
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    host_text = host;
    curl_free(host);
  }

  std::unique_ptr<curl_slist, CurlDeleter> headers;
  auto append_header = [&](const std::string& line) {
    curl_slist* next = curl_slist_append(headers.get(), line.c_str());
    if (next) {
      headers.release();
      headers.reset(next);
    }
  };
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return is_token_char(c); }))
      return "Invalid header name: " + name;
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "Invalid value of the header " + name;
    if (is_forbidden_request_header(name)) continue;
    std::string_view v = trim(value);
    append_header(v.empty() ? name + ";" : name + ": " + std::string(v));
  }
  append_header("Expect:");

  std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
  if (!easy) return failed + "out of memory";
  CURL* c = easy.get();
  Transfer transfer{&observer, request.url, {}, false, false};

  curl_easy_setopt(c, CURLOPT_CURLU, url.get());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, options.scheme.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  if (is_loopback_host(host_text)) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  if (request.timeout) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, request.timeout->count())));
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  if (request.method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (request.body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  if (observer.cancelled()) return std::string("Request cancelled");
  CURLcode code = curl_easy_perform(c);
  if (code == CURLE_ABORTED_BY_CALLBACK || observer.cancelled()) return std::string("Request cancelled");
  if (code == CURLE_OPERATION_TIMEDOUT) return "Request to " + request.url + " timed out";
  if (code != CURLE_OK) return failed + curl_easy_strerror(code);
  if (!transfer.head_sent) return failed + "no response";
  return std::nullopt;
}

}  // namespace velmora::fw
