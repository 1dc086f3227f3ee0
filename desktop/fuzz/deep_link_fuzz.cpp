// Input: a "velmora-app" link (first byte even) or a pending hand-off record
// (first byte odd). Whatever is accepted must satisfy the acceptance rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "native_auth/crypto.h"
#include "native_auth/link_acceptance.h"
#include "native_auth/pending_handoff.h"

namespace {

// Holds for empty text too, so the callers' length checks must stand beside it.
bool in_set(std::string_view text) {
  for (unsigned char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte only selects the parser; the rest, possibly empty, is the input.
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    auto url = velmora::parse_deep_link(input);
    if (!url) return 0;
    if (auto intent = velmora::parse_authenticate_intent(*url)) {
      if (!velmora::is_valid_intent_id(*intent) || url->scheme != "velmora-app" || url->host != "authenticate")
        __builtin_trap();
      // One link must not count as both a sign-in intent and an e-mail verification.
      if (velmora::parse_verify_email(*url)) __builtin_trap();
    }
    if (auto link = velmora::parse_verify_email(*url)) {
      // Token lengths 20 and 1024 are both still allowed; 19 or 1025 would trap.
      if (!velmora::is_uuid_text(link->flow) || link->token.size() < 20 || link->token.size() > 1024) __builtin_trap();
    }
  } else {
    auto read = velmora::parse_pending_handoff(input);
    // Any other outcome is a proper refusal and needs no check.
    if (read.outcome == velmora::PendingParse::Valid) {
      const auto& r = read.record;
      // The parser must have enforced these limits itself: an intent id of 42 characters reported
      // as Valid traps here, while 43 and 64 pass.
      if (r.intent_id.size() < 43 || r.intent_id.size() > 64 || r.state.size() < 43 || r.state.size() > 128 ||
          r.verifier.size() < 43 || r.verifier.size() > 128 || !in_set(r.intent_id) || !in_set(r.state) ||
          !in_set(r.verifier))
        __builtin_trap();
      // What this shell writes reads back unchanged.
      auto again = velmora::parse_pending_handoff(velmora::serialize_pending_handoff(r));
      if (again.outcome != velmora::PendingParse::Valid || !(again.record == r)) __builtin_trap();
    }
  }
  return 0;
}
