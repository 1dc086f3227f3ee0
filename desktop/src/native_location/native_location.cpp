/*
 * Answers the device-location command with the fixed unavailable error.
 */
#include "native_location/native_location.h"

namespace velmora {

fw::Result<fw::Json> native_location_current() { return fw::make_error(kLocationUnavailable); }

}  // namespace velmora
