#pragma once
// Standard base64 (with padding) for byte payloads exchanged with pages: request
// and response bodies of the HTTP facility, file contents of the file facility.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::fw {

std::string base64_encode(std::string_view bytes);
// Answers nothing when the text is not valid base64 (wrong alphabet, length or padding).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace velmora::fw
