/*
 * Decides whether a parsed link is one of the two accepted kinds and extracts its values. Each
 * parser first checks the shape of the URL, then demands exactly the expected query names, and
 * last checks the values, so one deviation anywhere yields nothing.
 */
#include "native_auth/link_acceptance.h"

#include <vector>

#include "native_auth/crypto.h"

namespace velmora {

namespace {

constexpr const char* kScheme = "velmora-app";

// Scheme, host, path, port, user information and fragment of an acceptable link.
bool has_link_shape(const fw::Url& url, std::string_view host) {
  // Both an empty path and "/" pass, since either can stand for a link without a path.
  return url.scheme == kScheme && url.has_host && url.host == host && (url.path.empty() || url.path == "/") &&
         !url.port && url.username.empty() && url.password.empty() && !url.fragment;
}

// The decoded value of each expected name; nothing when another name appears,
// a name repeats or one is missing.
std::optional<std::vector<std::string>> exact_query(const fw::Url& url, const std::vector<std::string>& names) {
  if (!url.query) return std::nullopt;
  std::vector<std::optional<std::string>> values(names.size());
  for (auto& [name, value] : fw::parse_form_urlencoded(*url.query)) {
    std::size_t i = 0;
    while (i < names.size() && names[i] != name) ++i;
    // For the single name "intent", the query "intent=a&x=1" fails on the unknown name and
    // "intent=a&intent=b" on the slot already filled. The order in the link does not matter.
    if (i == names.size() || values[i]) return std::nullopt;
    values[i] = std::move(value);
  }
  // The values come out in the order of names, which the callers rely on when they index the
  // result.
  std::vector<std::string> out;
  for (auto& v : values) {
    if (!v) return std::nullopt;
    out.push_back(std::move(*v));
  }
  return out;
}

}  // namespace

bool is_valid_intent_id(std::string_view text) {
  if (text.size() < 43 || text.size() > 64) return false;
  for (unsigned char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<fw::Url> parse_deep_link(std::string_view text) {
  if (text.size() > kMaxDeepLinkBytes) return std::nullopt;
  return fw::parse_url(text);
}

std::optional<std::string> parse_authenticate_intent(const fw::Url& url) {
  if (!has_link_shape(url, "authenticate")) return std::nullopt;
  auto values = exact_query(url, {"intent"});
  if (!values || !is_valid_intent_id((*values)[0])) return std::nullopt;
  return (*values)[0];
}

std::optional<VerifyEmailLink> parse_verify_email(const fw::Url& url) {
  if (!has_link_shape(url, "verify-email")) return std::nullopt;
  auto values = exact_query(url, {"flow", "token"});
  if (!values) return std::nullopt;
  auto& flow = (*values)[0];
  auto& token = (*values)[1];
  // The token length is counted in bytes after decoding, so "%41" counts as one.
  if (!is_uuid_text(flow) || token.size() < 20 || token.size() > 1024) return std::nullopt;
  return VerifyEmailLink{std::move(flow), std::move(token)};
}

}  // namespace velmora
