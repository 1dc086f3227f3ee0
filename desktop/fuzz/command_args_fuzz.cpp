// Input: JSON text of a command's argument object. Runs the argument readers the
// commands use; every outcome must be a value or a refusal text, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "native_calendar/native_calendar_payloads.h"
#include "velmora/framework/command_args.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::fw::Json;
  Json args = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (args.is_discarded()) return 0;

  velmora::fw::InvokeRequest request;
  request.command = "native_calendar_upsert_event";
  request.args = args.is_object() ? args : Json{{"payload", args}};

  for (const char* key : {"payload", "email", "password"}) {
    auto value = velmora::fw::require_arg(request, key);
    if (value) {
      (void)velmora::fw::describe_unexpected(*value);
      auto event = velmora::read_native_calendar_event_payload(*value);
      if (!event && event.error().empty()) __builtin_trap();
      auto removal = velmora::read_native_calendar_delete_payload(*value);
      if (!removal && removal.error().empty()) __builtin_trap();
    }
    auto text = velmora::fw::string_arg(request, key);
    if (!text && text.error().find(key) == std::string::npos) __builtin_trap();
  }
  // The facility readers: a refusal always names its key.
  for (const char* key : {"rid", "body", "rawBody"}) {
    auto id = velmora::fw::resource_id_arg(request, key);
    if (!id && id.error().find(key) == std::string::npos) __builtin_trap();
    auto optional = velmora::fw::optional_string_arg(request, key);
    if (!optional && optional.error().find(key) == std::string::npos) __builtin_trap();
    auto flag = velmora::fw::flag_arg(request, key);
    if (!flag && flag.error().find(key) == std::string::npos) __builtin_trap();
  }
  return 0;
}
