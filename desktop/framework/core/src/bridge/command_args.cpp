/*
 * Reads typed arguments from the JSON object of an InvokeRequest and words the errors a caller
 * sees. Required readers build on require_arg, which accepts an explicit null as present; optional
 * ones build on optional_arg, which treats null as absent. A null for a required string is thus a
 * type error, while for an optional one it means no value. The error texts share the frame made by
 * invalid_args_text.
 */
#include "velmora/framework/command_args.h"

#include <sstream>

namespace velmora::fw {

// For command "open" and key "path" the result is: invalid args `path` for command `open`: command
// open missing required key path.
std::string missing_key_text(const std::string& command, const std::string& key) {
  return invalid_args_text(command, key, "command " + command + " missing required key " + key);
}

std::string invalid_args_text(const std::string& command, const std::string& key, const std::string& reader_message) {
  return "invalid args `" + key + "` for command `" + command + "`: " + reader_message;
}

std::string describe_unexpected(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: {
      std::ostringstream text;
      // Default stream formatting keeps six significant digits and drops a zero fraction, so 3.0
      // is shown as floating point `3`.
      text << value.get<double>();
      return "floating point `" + text.str() + "`";
    }
    // dump() supplies the quotes and escapes; the replace handler keeps invalid UTF-8 from
    // throwing while an error is being reported.
    case Json::value_t::string: return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalid_type_message(const Json& value, const std::string& expected) {
  return "invalid type: " + describe_unexpected(value) + ", expected " + expected;
}

namespace {
Error wrong_type(const InvokeRequest& request, const std::string& key, const Json& value, const std::string& expected) {
  return make_error(invalid_args_text(request.command, key, invalid_type_message(value, expected)));
}
}  // namespace

// Hands back a copy of the value. Arguments that are not an object are reported as a missing key.
Result<Json> require_arg(const InvokeRequest& request, const std::string& key) {
  if (!request.args.is_object()) return make_error(missing_key_text(request.command, key));
  auto it = request.args.find(key);
  if (it == request.args.end()) return make_error(missing_key_text(request.command, key));
  return *it;
}

// The pointer refers into request.args, so it is valid only while the request lives and its
// arguments stay unchanged.
const Json* optional_arg(const InvokeRequest& request, const std::string& key) {
  if (!request.args.is_object()) return nullptr;
  auto it = request.args.find(key);
  if (it == request.args.end() || it->is_null()) return nullptr;
  return &*it;
}

Result<std::string> string_arg(const InvokeRequest& request, const std::string& key) {
  auto value = require_arg(request, key);
  if (!value) return make_error(value.error());
  if (!value->is_string()) return wrong_type(request, key, *value, "a string");
  return value->get<std::string>();
}

Result<std::optional<std::string>> optional_string_arg(const InvokeRequest& request, const std::string& key) {
  const Json* value = optional_arg(request, key);
  // An absent value is a success holding an empty optional, distinct from the error for a wrong
  // type.
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return wrong_type(request, key, *value, "a string");
  return std::optional<std::string>(value->get<std::string>());
}

Result<bool> flag_arg(const InvokeRequest& request, const std::string& key) {
  const Json* value = optional_arg(request, key);
  if (!value) return false;
  if (!value->is_boolean()) return wrong_type(request, key, *value, "a boolean");
  return value->get<bool>();
}

// Accepts a whole number in whichever numeric form the JSON holds: 7 and 7.0 both give 7, while
// -1, 7.5 and "7" are refused.
Result<std::uint64_t> resource_id_arg(const InvokeRequest& request, const std::string& key) {
  auto value = require_arg(request, key);
  if (!value) return make_error(value.error());
  const Json& v = *value;
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined; NaN fails the comparisons too. The limit is 2^53, from where doubles no longer
    // represent every integer. Casting back and comparing rejects fractions.
    if (d >= 0 && d < 9007199254740992.0 && static_cast<double>(static_cast<std::uint64_t>(d)) == d)
      return static_cast<std::uint64_t>(d);
  }
  return wrong_type(request, key, v, "a non-negative integer");
}

}  // namespace velmora::fw
