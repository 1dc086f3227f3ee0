#pragma once
// The device-calendar commands. This desktop client has no device calendar:
// each answers the fixed unavailable text, once its payload (if any) was read.
#include <string>

#include "velmora/framework/invoke.h"
#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora {

inline constexpr const char* kCalendarUnavailable = "Apple Calendar is not available on this device.";

// native_calendar_authorization_status, _request_access, _list_writable_calendars.
fw::Result<fw::Json> native_calendar_without_payload();
// native_calendar_upsert_event and _update_event: `payload` is a NativeCalendarEventPayload.
fw::Result<fw::Json> native_calendar_event_command(const fw::InvokeRequest& request);
// native_calendar_delete_event: `payload` is a NativeCalendarDeletePayload.
fw::Result<fw::Json> native_calendar_delete_command(const fw::InvokeRequest& request);

}  // namespace velmora
