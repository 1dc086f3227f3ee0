#pragma once
// "pending-native-handoff.json": the browser hand-off in progress, kept on disk
// so that a restart can resume it.
#include <optional>
#include <string>
#include <string_view>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

inline constexpr const char* kPendingHandoffFileName = "pending-native-handoff.json";

std::optional<std::string> pending_handoff_path(fw::AppHandle& app);

// The compact three-key object: {"intent_id":…,"state":…,"verifier":…}.
std::string serialize_pending_handoff(const PendingBrowserHandoff& record);

// Reading the file's text.
enum class PendingParse { Unreadable, Invalid, Valid };
struct PendingRead {
  PendingParse outcome = PendingParse::Unreadable;
  PendingBrowserHandoff record;
};
// Unreadable: not one JSON object with the three string keys each once (or an
// array of exactly three strings). Invalid: a field out of bounds or with a
// character outside letters, digits, "-" and "_".
PendingRead parse_pending_handoff(std::string_view text);

// Writes to a private temporary file, flushes and renames it over the record.
bool write_pending_handoff(fw::AppHandle& app, const PendingBrowserHandoff& record);
// The file's text; nothing when it is missing, unreadable, too large or a symbolic link.
std::optional<std::string> read_pending_handoff_text(fw::AppHandle& app);
// Deletes the file; every error is ignored.
void remove_pending_handoff(fw::AppHandle& app);

}  // namespace velmora
