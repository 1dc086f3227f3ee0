#pragma once
// Which "velmora-app" links are acceptable: pure parsing, no side effects.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace velmora
