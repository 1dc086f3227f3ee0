#pragma once
// Reading the arguments of facility commands, with error texts that name the
// command and the key.
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/framework/json.h"

namespace velmora::fw::facility {

inline std::string invalid_arg(const std::string& command, const std::string& key, const std::string& why) {
  return "invalid args `" + key + "` for command `" + command + "`: " + why;
}

// A required text; answers nothing (and sets `error`) when missing or not a text.
inline std::optional<std::string> text_arg(const Json& args, const std::string& command, const std::string& key,
                                           std::string& error) {
  if (!args.contains(key) || args[key].is_null()) {
    error = invalid_arg(command, key, "command " + command + " missing required key " + key);
    return std::nullopt;
  }
  if (!args[key].is_string()) {
    error = invalid_arg(command, key, "expected a string");
    return std::nullopt;
  }
  return args[key].get<std::string>();
}

// An optional text: nothing when absent or null; `error` set when of another type.
inline std::optional<std::string> optional_text_arg(const Json& args, const std::string& command,
                                                    const std::string& key, std::string& error) {
  if (!args.contains(key) || args[key].is_null()) return std::nullopt;
  if (!args[key].is_string()) {
    error = invalid_arg(command, key, "expected a string");
    return std::nullopt;
  }
  return args[key].get<std::string>();
}

// An optional boolean: false when absent or null; `error` set when of another type.
inline bool flag_arg(const Json& args, const std::string& command, const std::string& key, std::string& error) {
  if (!args.contains(key) || args[key].is_null()) return false;
  if (!args[key].is_boolean()) {
    error = invalid_arg(command, key, "expected a boolean");
    return false;
  }
  return args[key].get<bool>();
}

// A required resource id (a non-negative integer).
inline std::optional<std::uint64_t> rid_arg(const Json& args, const std::string& command, std::string& error) {
  if (!args.contains("rid") || args["rid"].is_null()) {
    error = invalid_arg(command, "rid", "command " + command + " missing required key rid");
    return std::nullopt;
  }
  const Json& v = args["rid"];
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d >= 0 && d < 9007199254740992.0 && static_cast<double>(static_cast<std::uint64_t>(d)) == d)
      return static_cast<std::uint64_t>(d);
  }
  error = invalid_arg(command, "rid", "expected a non-negative integer");
  return std::nullopt;
}

}  // namespace velmora::fw::facility
