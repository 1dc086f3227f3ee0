#pragma once
// The event records the device-calendar commands read from their `payload`
// argument. Read strictly: the reader's messages carry the expectation texts the
// page sees inside the framework's invalid-arguments text.
#include <optional>
#include <string>

#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora {

struct NativeCalendarEventPayload {
  std::optional<std::string> calendar_id;
  std::optional<std::string> external_event_id;
  std::string title;
  std::optional<std::string> notes;
  bool all_day = false;
  std::string start_date;
  std::string end_date;
  std::string timezone;
  std::optional<std::string> recurrence_rule;
};

struct NativeCalendarDeletePayload {
  std::string external_event_id;
};

// From a JSON object (keys exact, unknown keys skipped, absent optional fields
// and nulls empty) or a JSON array of the fields in declaration order. On
// failure the error is the reader's message, e.g. "missing field `title`".
fw::Result<NativeCalendarEventPayload> read_native_calendar_event_payload(const fw::Json& value);
fw::Result<NativeCalendarDeletePayload> read_native_calendar_delete_payload(const fw::Json& value);

}  // namespace velmora
