/*
 * Answers the device-calendar commands with errors alone. A command that carries a payload has it
 * read first, so a missing or malformed payload is reported in place of the unavailable text; a
 * command without one gets that text directly.
 */
#include "native_calendar/native_calendar_commands.h"

#include "native_calendar/native_calendar_payloads.h"
#include "velmora/framework/command_args.h"

namespace velmora {

namespace {

template <typename Reader>
fw::Result<fw::Json> read_payload_then_refuse(const fw::InvokeRequest& request, Reader read) {
  auto value = fw::require_arg(request, "payload");
  if (!value) return fw::make_error(value.error());
  auto payload = read(*value);
  // The reader's message gains the command and argument names here. A record that reads well is
  // dropped unused.
  if (!payload) return fw::make_error(fw::invalid_args_text(request.command, "payload", payload.error()));
  return fw::make_error(kCalendarUnavailable);
}

}  // namespace

fw::Result<fw::Json> native_calendar_without_payload() { return fw::make_error(kCalendarUnavailable); }

fw::Result<fw::Json> native_calendar_event_command(const fw::InvokeRequest& request) {
  return read_payload_then_refuse(request, read_native_calendar_event_payload);
}

fw::Result<fw::Json> native_calendar_delete_command(const fw::InvokeRequest& request) {
  return read_payload_then_refuse(request, read_native_calendar_delete_payload);
}

}  // namespace velmora
