/*
 * Sends the three steps of a browser hand-off to the service and reduces each answer to one string
 * or a NativeAuthError. The body builders turn a PendingBrowserHandoff into JSON, and
 * post_native_handoff sends it and picks one member out of the answer: "status" for register and
 * status, "access_token" for exchange. The verifier itself travels only in the exchange body;
 * registration sends just the challenge derived from it. Nothing here retries or remembers earlier
 * calls, so pacing and the order of the steps are up to the caller.
 */
#include "native_auth/handoff_requests.h"

#include <openssl/crypto.h>

#include "native_auth/crypto.h"
#include "native_auth/service_http.h"
#include "native_auth/strict_json.h"
#include "native_auth/text_trim.h"

namespace velmora {

namespace {

void wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

bool is_blank(const std::string& s) { return trim_unicode(s).empty(); }

// Writes the members in the order given and does not sort them, so each caller must list them in
// order. The values are pointers and have to stay alive until the call returns.
std::string object_of(std::initializer_list<std::pair<const char*, const std::string*>> members) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, value] : members) {
    if (!first) out += ',';
    first = false;
    append_json_string(out, name);
    out += ':';
    append_json_string(out, *value);
  }
  out += '}';
  return out;
}

// POSTs the body to "<base>/auth/native-handoff/<step>" and reads the string
// member `member` of a 2xx answer.
HandoffResult<std::string> post_native_handoff(const NativeApiConfig& config, const std::string& step, std::string body,
                                               const std::string& member) {
  ServiceRequest request;
  request.method = "POST";
  request.url = config.base_url + "/auth/native-handoff/" + step;
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  request.body = body;
  request.connect_timeout = config.handoff_connect_timeout;
  request.total_timeout = config.handoff_total_timeout;
  request.ca_file = config.ca_file;
  ServiceResponse response = perform_service_request(request);
  wipe(body);
  // The order of these checks decides the error kind. Without a response head it is Transport,
  // which the status poll answers by asking again. A status outside 2xx is reported as Http before
  // the body is looked at, so a 404 with an unreadable body is still a 404.
  if (!response.head_received) return NativeAuthError{NativeAuthError::Kind::Transport};
  if (response.status < 200 || response.status > 299)
    return NativeAuthError{NativeAuthError::Kind::Http, static_cast<std::uint16_t>(response.status)};
  // A 2xx whose body could not be read counts as InvalidResponse, not Transport, and the worker
  // treats that as final.
  if (!response.body_read) return NativeAuthError{NativeAuthError::Kind::InvalidResponse};
  auto value = read_string_member(response.body, member);
  wipe(response.body);
  if (!value) return NativeAuthError{NativeAuthError::Kind::InvalidResponse};
  return std::move(*value);
}

}  // namespace

std::string handoff_error_code(const NativeAuthError& error) {
  switch (error.kind) {
    case NativeAuthError::Kind::Transport: return "transport_error";
    case NativeAuthError::Kind::InvalidResponse: return "invalid_response";
    case NativeAuthError::Kind::Http:
      // Only the listed statuses keep their number: 429 gives "http_429", while 500 or 418 gives
      // "http_other". The log therefore sees a fixed set of words.
      switch (error.status) {
        case 400:
        case 401:
        case 403:
        case 404:
        case 409:
        case 410:
        case 429: return "http_" + std::to_string(error.status);
        default: return "http_other";
      }
  }
  return "http_other";
}

std::string register_body(const PendingBrowserHandoff& record) {
  std::string challenge = code_challenge_s256(record.verifier);
  return object_of({{"code_challenge", &challenge}, {"intent_id", &record.intent_id}, {"state", &record.state}});
}

std::string status_body(const PendingBrowserHandoff& record) {
  return object_of({{"intent_id", &record.intent_id}, {"state", &record.state}});
}

std::string exchange_body(const PendingBrowserHandoff& record) {
  return object_of({{"code_verifier", &record.verifier}, {"intent_id", &record.intent_id}, {"state", &record.state}});
}

HandoffResult<BrowserHandoffStatusResponse> register_handoff_intent(const NativeApiConfig& config,
                                                                    const PendingBrowserHandoff& record) {
  auto result = post_native_handoff(config, "register", register_body(record), "status");
  if (auto* error = std::get_if<NativeAuthError>(&result)) return *error;
  return BrowserHandoffStatusResponse{std::get<std::string>(std::move(result))};
}

HandoffResult<std::string> fetch_handoff_status(const NativeApiConfig& config, const PendingBrowserHandoff& record) {
  return post_native_handoff(config, "status", status_body(record), "status");
}

HandoffResult<std::string> exchange_handoff_token(const NativeApiConfig& config, const PendingBrowserHandoff& record) {
  auto result = post_native_handoff(config, "exchange", exchange_body(record), "access_token");
  // get_if gives null for an error, which then passes through unchanged.
  if (auto* token = std::get_if<std::string>(&result); token && is_blank(*token))
    return NativeAuthError{NativeAuthError::Kind::InvalidResponse};
  return result;
}

}  // namespace velmora
