#pragma once
// The "velmora-app" links: "authenticate?intent=…" starts a browser hand-off,
// "verify-email?flow=…&token=…" keeps an e-mail verification callback.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native_auth/link_acceptance.h"
#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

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
