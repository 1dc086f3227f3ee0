#pragma once
#include <nlohmann/json.hpp>

namespace velmora::fw {
// Object keys kept in byte order, compact dump: the wire form of every JSON value
// exchanged with the page and the service.
using Json = nlohmann::json;
}  // namespace velmora::fw
