/*
 * Turns a JSON payload into a typed record by walking a table of fields. The two public readers
 * hold one static table apiece and pass it to read_record, which matches an object by key or an
 * array by position and calls the entry's store function. The first failure ends the read, and its
 * message becomes the error. Table order matters: it sets the array positions and decides which
 * missing field is reported first.
 */
#include "native_calendar/native_calendar_payloads.h"

#include <functional>
#include <vector>

#include "velmora/framework/command_args.h"

namespace velmora {

namespace {

using fw::Json;

// One field of a record: its JSON key, whether it must be present, and how a
// value is stored (answering the reader's message on a value of the wrong type).
template <typename Record>
struct Field {
  const char* key;
  bool required;
  std::function<std::optional<std::string>(Record&, const Json&)> store;
};

// The member pointer lets one function serve all required strings. Null is refused like any other
// non-string, while an empty string is accepted.
template <typename Record>
std::optional<std::string> text(std::string Record::*member, Record& record, const Json& value) {
  if (!value.is_string()) return fw::invalid_type_message(value, "a string");
  record.*member = value.get<std::string>();
  return std::nullopt;
}

template <typename Record>
std::optional<std::string> optional_text(std::optional<std::string> Record::*member, Record& record,
                                         const Json& value) {
  // Null empties the member, so it reads the same as an absent key.
  if (value.is_null()) {
    (record.*member).reset();
    return std::nullopt;
  }
  if (!value.is_string()) return fw::invalid_type_message(value, "a string");
  record.*member = value.get<std::string>();
  return std::nullopt;
}

template <typename Record>
fw::Result<Record> read_record(const Json& value, const std::string& name, const std::vector<Field<Record>>& fields) {
  Record record;
  if (value.is_object()) {
    // Presence is tracked per table entry, since the record alone cannot tell an absent title from
    // an empty one.
    std::vector<bool> seen(fields.size(), false);
    for (const auto& [key, item] : value.items()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (key != fields[i].key) continue;
        if (auto error = fields[i].store(record, item)) return fw::make_error(*error);
        seen[i] = true;
      }
    }
    // This runs after all items are stored, so a wrong type wins over a missing field: {"title":
    // 5} is answered with the type message, not with the absent allDay.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].required && !seen[i]) return fw::make_error(std::string("missing field `") + fields[i].key + "`");
    return record;
  }
  if (value.is_array()) {
    const std::string expected_length =
        name + " with " + std::to_string(fields.size()) + (fields.size() == 1 ? " element" : " elements");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Optional fields need a place in an array too, as null when empty. Six good elements for
      // the nine-field event record stop at i = 6 with "invalid length 6, expected struct
      // NativeCalendarEventPayload with 9 elements".
      if (i >= value.size())
        return fw::make_error("invalid length " + std::to_string(i) + ", expected " + expected_length);
      if (auto error = fields[i].store(record, value[i])) return fw::make_error(*error);
    }
    // Surplus elements are refused only after the leading ones were stored, so a wrong type among
    // those is reported first.
    if (value.size() > fields.size())
      return fw::make_error("invalid length " + std::to_string(value.size()) + ", expected fewer elements in array");
    return record;
  }
  return fw::make_error(fw::invalid_type_message(value, name));
}

}  // namespace

fw::Result<NativeCalendarEventPayload> read_native_calendar_event_payload(const Json& value) {
  using P = NativeCalendarEventPayload;
  // Keep this in the order of the struct's members: an array payload is matched by position, so
  // moving an entry changes what element 0 means.
  static const std::vector<Field<P>> fields = {
      {"calendarId", false, [](P& p, const Json& v) { return optional_text(&P::calendar_id, p, v); }},
      {"externalEventId", false, [](P& p, const Json& v) { return optional_text(&P::external_event_id, p, v); }},
      {"title", true, [](P& p, const Json& v) { return text(&P::title, p, v); }},
      {"notes", false, [](P& p, const Json& v) { return optional_text(&P::notes, p, v); }},
      {"allDay", true,
       [](P& p, const Json& v) -> std::optional<std::string> {
         if (!v.is_boolean()) return fw::invalid_type_message(v, "a boolean");
         p.all_day = v.get<bool>();
         return std::nullopt;
       }},
      {"startDate", true, [](P& p, const Json& v) { return text(&P::start_date, p, v); }},
      {"endDate", true, [](P& p, const Json& v) { return text(&P::end_date, p, v); }},
      {"timezone", true, [](P& p, const Json& v) { return text(&P::timezone, p, v); }},
      {"recurrenceRule", false, [](P& p, const Json& v) { return optional_text(&P::recurrence_rule, p, v); }},
  };
  return read_record(value, "struct NativeCalendarEventPayload", fields);
}

fw::Result<NativeCalendarDeletePayload> read_native_calendar_delete_payload(const Json& value) {
  using P = NativeCalendarDeletePayload;
  // Here the external id is required, whereas the event record leaves it optional.
  static const std::vector<Field<P>> fields = {
      {"externalEventId", true, [](P& p, const Json& v) { return text(&P::external_event_id, p, v); }},
  };
  return read_record(value, "struct NativeCalendarDeletePayload", fields);
}

}  // namespace velmora
