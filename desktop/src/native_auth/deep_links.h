#pragma once
// The "velmora-app" links: "authenticate?intent=…" starts a browser hand-off,
// "verify-email?flow=…&token=…" keeps an e-mail verification callback.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"
#include "velmora/framework/url.h"

namespace velmora {

// Links longer than this are dropped before they are parsed.
inline constexpr std::size_t kMaxDeepLinkBytes = 8192;

struct VerifyEmailLink {
  std::string flow;
  std::string token;
};

// 43 to 64 bytes of ASCII letters, digits, "-" and "_".
bool is_valid_intent_id(std::string_view text);

// Parses one link text as an absolute URL (nothing when oversized or invalid).
std::optional<fw::Url> parse_deep_link(std::string_view text);

// The intent id of an acceptable authenticate link.
std::optional<std::string> parse_authenticate_intent(const fw::Url& url);
// The flow and token of an acceptable verify-email link.
std::optional<VerifyEmailLink> parse_verify_email(const fw::Url& url);

// Acts on the first acceptable authenticate link of the list, else on the first
// acceptable verify-email link.
void handle_deep_link_urls(fw::AppHandle& app, const NativeSessionPtr& session, const std::vector<fw::Url>& urls);

// The listener of "deep-link://new-url": the payload is a JSON array of URL
// strings (or the JSON text of one); anything else is ignored.
void on_deep_link_open_url(fw::AppHandle& app, const NativeSessionPtr& session, const fw::Json& payload);

// A new state or verifier: two random version-4 UUIDs in their 32-digit form.
// Nothing when the random source fails.
std::optional<std::string> generate_handoff_secret(fw::AppHandle& app);

}  // namespace velmora
