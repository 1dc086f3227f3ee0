// A URL's host, parsed after the WHATWG URL Standard: domains (ASCII only; no
// IDNA), IPv4 in every numeric form, IPv6, and opaque hosts of non-special schemes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::fw::url_detail {

/** The serialised host, or nothing when `input` is not a valid host for a special or non-special scheme. */
std::optional<std::string> parse_host(std::string_view input, bool special);

}  // namespace velmora::fw::url_detail
