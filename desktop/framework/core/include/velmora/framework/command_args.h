#pragma once
// The one reader of a command's arguments from the page's argument object, with
// the framework's refusal texts: they name the command and the key, and for a
// value of the wrong kind also carry the reader's message ("invalid type:
// integer `5`, expected a string"). A key that is absent is missing; null is a
// value of the wrong type for a required key and stands for "not given" for an
// optional one.
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/framework/invoke.h"
#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

// "invalid args `<key>` for command `<command>`: command <command> missing required key <key>"
std::string missing_key_text(const std::string& command, const std::string& key);
// "invalid args `<key>` for command `<command>`: <reader message>"
std::string invalid_args_text(const std::string& command, const std::string& key, const std::string& reader_message);

// How a reader message names a JSON value it did not expect: "null",
// "boolean `true`", "integer `5`", "floating point `1.5`", "string \"x\"",
// "sequence", "map".
std::string describe_unexpected(const Json& value);
// "invalid type: <describe_unexpected>, expected <expected>"
std::string invalid_type_message(const Json& value, const std::string& expected);

// The value under `key`, or the missing-key text.
Result<Json> require_arg(const InvokeRequest& request, const std::string& key);
// The value under `key` when it is given and not null; nothing otherwise.
const Json* optional_arg(const InvokeRequest& request, const std::string& key);

// A JSON string under `key`.
Result<std::string> string_arg(const InvokeRequest& request, const std::string& key);
// A JSON string under `key`, or nothing when absent or null.
Result<std::optional<std::string>> optional_string_arg(const InvokeRequest& request, const std::string& key);
// A boolean under `key`; false when absent or null.
Result<bool> flag_arg(const InvokeRequest& request, const std::string& key);
// A resource id under `key`: a non-negative whole number (a page sends it as a
// JavaScript number, so a whole float below 2^53 counts).
Result<std::uint64_t> resource_id_arg(const InvokeRequest& request, const std::string& key = "rid");

}  // namespace velmora::fw
