#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Removes Unicode White_Space from both ends of a UTF-8 text.
std::string trim_unicode(std::string_view text);

}  // namespace velmora
