#pragma once
// The three hand-off requests to the service: register, status, exchange.
#include <cstdint>
#include <string>
#include <variant>

#include "native_auth/native_api.h"
#include "native_auth/native_session.h"

namespace velmora {

struct NativeAuthError {
  enum class Kind { Transport, Http, InvalidResponse };
  Kind kind = Kind::Transport;
  std::uint16_t status = 0;  // for Http
};

struct BrowserHandoffStatusResponse {
  std::string status;
};

template <typename T>
using HandoffResult = std::variant<T, NativeAuthError>;

// The log's code name of a failure: "transport_error", "http_400", …, "http_other", "invalid_response".
std::string handoff_error_code(const NativeAuthError& error);

// The compact request bodies, members in ascending byte order of their names.
std::string register_body(const PendingBrowserHandoff& record);
std::string status_body(const PendingBrowserHandoff& record);
std::string exchange_body(const PendingBrowserHandoff& record);

HandoffResult<BrowserHandoffStatusResponse> register_handoff_intent(const NativeApiConfig& config,
                                                                    const PendingBrowserHandoff& record);
HandoffResult<std::string> fetch_handoff_status(const NativeApiConfig& config, const PendingBrowserHandoff& record);
// An empty or blank access token is an invalid response.
HandoffResult<std::string> exchange_handoff_token(const NativeApiConfig& config, const PendingBrowserHandoff& record);

}  // namespace velmora
