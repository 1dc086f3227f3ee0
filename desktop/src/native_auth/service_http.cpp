/*
 * Sends one service request and turns its answer into UTF-8 text. perform_service_request first
 * judges the URL, then hands the request to the framework client, which feeds a BufferedAnswer
 * with the head and the data chunks. Afterwards the status is copied out whenever a head arrived,
 * while the body is decoded only if the transfer ended without failure and within the size bound.
 * The caller tells these cases apart by head_received and body_read.
 */
#include "native_auth/service_http.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "velmora/framework/http_client.h"
#include "velmora/framework/http_scope.h"

namespace velmora {

namespace {

constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Collects the answer in memory, up to a bound, and wipes it when done: bodies
// of the sign-in requests hold tokens.
class BufferedAnswer : public fw::HttpTransferObserver {
 public:
  explicit BufferedAnswer(const std::atomic<bool>* cancel) : cancel_(cancel) {}
  ~BufferedAnswer() override {
    // OPENSSL_cleanse is used because a plain memset just before the memory is freed may be
    // optimised away.
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
  void on_head(fw::HttpResponseHead head) override {
    head_received = true;
    status = head.status;
    // If the header occurs more than once, the last value wins.
    for (const auto& [name, value] : head.headers)
      if (name == "content-type") content_type = value;
  }
  bool on_data(std::string_view data) override {
    // The test comes before the append, so the buffer never exceeds 4194304 bytes. The flag is
    // kept so that perform_service_request drops the partial body whatever the client reports.
    if (bytes.size() + data.size() > kMaxBodyBytes) {
      too_large = true;
      return false;
    }
    bytes.append(data);
    return true;
  }
  bool cancelled() override { return cancel_ && cancel_->load(); }

  bool head_received = false;
  long status = 0;
  std::string content_type;
  std::string bytes;
  bool too_large = false;

 private:
  const std::atomic<bool>* cancel_;
};

// Encodes one code point in one to four bytes. For example 0xE9 takes the second branch: 0xC0 | 3
// gives C3 and 0x80 | 0x29 gives A9. Surrogates and values above 0x10FFFF are not checked here;
// decode_body_text passes single bytes only.
void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-8 with every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int len = 0;
    unsigned cp = 0, min = 0;
    // The lead byte fixes the length and the smallest code point that needs it. Bytes 80 to C1 and
    // F5 to FF match no branch, so len stays 0 and the byte is invalid.
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07, min = 0x10000;
    // A sequence cut off by the end of the text fails here, before the loop could read past it.
    bool ok = len > 0 && i + len <= in.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms and surrogates: E0 80 80 yields 0, below its minimum 0x800, and ED A0
    // 80 yields 0xD800.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Skips only the bad lead byte, so that valid text right behind it survives. ED A0 80
      // therefore becomes three replacement characters.
      ++i;
    }
  }
  return out;
}

// Returns the charset in lower case without quotes, or an empty string when there is none. From
// Text/HTML; Charset="UTF-8" it takes "utf-8" after the equals sign and strips the quotes.
std::string charset_of(std::string_view content_type) {
  std::string ct = lower(content_type);
  auto pos = ct.find("charset=");
  if (pos == std::string::npos) return {};
  std::string value = ct.substr(pos + 8);
  auto end = value.find_first_of("; \t");
  if (end != std::string::npos) value.resize(end);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string decode_body_text(std::string_view bytes, std::string_view content_type) {
  std::string charset = charset_of(content_type);
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "l1" || charset == "iso_8859-1" ||
      charset == "us-ascii" || charset == "ascii" || charset == "windows-1252") {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) append_utf8(out, c);
    return out;
  }
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  return utf8_lossy(text);
}

bool is_allowed_service_url(const std::string& url) {
  // The parsed form that would be sent is judged, not the raw text; a URL that cannot be parsed is
  // refused.
  auto parts = fw::url_as_sent(url);
  if (!parts) return false;
  if (parts->scheme == "https") return true;
  return parts->scheme == "http" && fw::is_loopback_host(parts->host);
}

ServiceResponse perform_service_request(const ServiceRequest& request) {
  ServiceResponse response;
  auto parts = fw::url_as_sent(request.url);
  if (!parts) return response;
  bool plain = parts->scheme == "http";
  // The same rule as is_allowed_service_url, repeated on the parts that are sent below. A refused
  // URL returns the default response, with head_received false.
  if (!(parts->scheme == "https" || (plain && fw::is_loopback_host(parts->host)))) return response;

  fw::HttpRequest http;
  http.method = request.method;
  // Using the parsed URL keeps the address that was checked and the address that is contacted the
  // same.
  http.url = parts->url;
  http.headers = request.headers;
  // This makes a copy that is wiped after the transfer; for other methods request.body is ignored.
  if (request.method == "POST") http.body = std::string(request.body);
  if (request.total_timeout.count() > 0) http.timeout = request.total_timeout;
  fw::HttpClientOptions options;
  options.scheme = plain ? "http" : "https";
  options.ca_file = request.ca_file;
  if (request.connect_timeout.count() > 0) options.connect_timeout = request.connect_timeout;
  else options.connect_timeout = std::chrono::minutes(5);  // the library's own default

  BufferedAnswer answer(request.cancel);
  auto failure = fw::perform_http_request(http, options, answer);
  // Runs before the outcome is examined, so the copy is wiped after a reported failure too.
  if (http.body && !http.body->empty()) OPENSSL_cleanse(http.body->data(), http.body->size());
  if (answer.head_received) {
    response.head_received = true;
    response.status = answer.status;
    // A 200 head followed by an oversized body gives status 200 with body_read false and an empty
    // body.
    if (!failure && !answer.too_large) {
      response.body_read = true;
      response.body = decode_body_text(answer.bytes, answer.content_type);
    }
  }
  return response;
}

}  // namespace velmora
