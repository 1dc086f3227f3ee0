#pragma once
// The device-location command: this desktop client reads no position.
#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora {

inline constexpr const char* kLocationUnavailable = "unavailable";

// Always the error "unavailable"; the page takes the position from the web view.
fw::Result<fw::Json> native_location_current();

}  // namespace velmora
