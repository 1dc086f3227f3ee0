#pragma once
// Reading service answers and local records as strict JSON: one value,
// surrounded by white space only, with repeated members detected.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/framework/json.h"

namespace velmora {

struct StrictObject {
  fw::Json value;  // the parsed top-level value
  // Names of top-level object members that occur more than once.
  bool has_repeated(const std::string& name) const;
  std::vector<std::string> repeated;
};

// Parses one JSON value; nothing on a syntax error or trailing text.
std::optional<StrictObject> parse_strict_json(std::string_view text);

// The text of `member` when the value is an object holding it exactly once as a
// JSON string; nothing otherwise.
std::optional<std::string> read_string_member(std::string_view text, const std::string& member);

// Appends `value` to `out` as a JSON string literal (RFC 8259 escaping; invalid
// UTF-8 is replaced). Never throws apart from allocation.
void append_json_string(std::string& out, std::string_view value);

}  // namespace velmora
