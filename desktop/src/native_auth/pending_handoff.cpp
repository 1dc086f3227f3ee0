/*
 * Keeps the pending hand-off as a small JSON file in the application's data folder, so that a
 * later start can finish it. Writing serializes the record and replaces the file. Reading is split
 * in two: read_pending_handoff_text fetches the text and parse_pending_handoff judges it.
 */
#include "native_auth/pending_handoff.h"

#include <cstdio>

#include <unistd.h>

#include <filesystem>

#include "native_auth/strict_json.h"
#include "velmora/framework/private_files.h"

namespace velmora {

namespace {

// Far above what a valid record needs: its fields hold at most 64 + 128 + 128 = 320 bytes.
constexpr std::size_t kMaxRecordFileBytes = 64 * 1024;

bool valid_field(const std::string& text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return false;
  for (unsigned char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> pending_handoff_path(fw::AppHandle& app) {
  auto paths = app.paths();
  if (!paths.ok() || paths->data_dir.empty()) return std::nullopt;
  return (std::filesystem::path(paths->data_dir) / kPendingHandoffFileName).string();
}

std::string serialize_pending_handoff(const PendingBrowserHandoff& record) {
  std::string out;
  out.reserve(128);
  out += "{\"intent_id\":";
  append_json_string(out, record.intent_id);
  out += ",\"state\":";
  append_json_string(out, record.state);
  out += ",\"verifier\":";
  append_json_string(out, record.verifier);
  out += '}';
  return out;
}

// Returning early leaves the outcome at its default, for text that is not JSON or lacks the three
// strings. A record that has them but breaks a length or character rule is Invalid, for example
// one with a 42-byte state. The fields may already be partly filled in either case, so check the
// outcome before using the record.
PendingRead parse_pending_handoff(std::string_view text) {
  PendingRead read;
  auto parsed = parse_strict_json(text);
  if (!parsed) return read;
  const auto& value = parsed->value;
  // This order is also the element order of the array form, and it must match names below.
  std::string* fields[] = {&read.record.intent_id, &read.record.state, &read.record.verifier};
  if (value.is_array()) {
    if (value.size() != 3) return read;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!value[i].is_string()) return read;
      *fields[i] = value[i].get<std::string>();
    }
  } else if (value.is_object()) {
    const char* names[] = {"intent_id", "state", "verifier"};
    for (std::size_t i = 0; i < 3; ++i) {
      auto it = value.find(names[i]);
      // A repeated name is refused rather than letting one of its values win.
      if (it == value.end() || !it->is_string() || parsed->has_repeated(names[i])) return read;
      *fields[i] = it->get<std::string>();
    }
  } else {
    return read;
  }
  bool valid = valid_field(read.record.intent_id, 43, 64) && valid_field(read.record.state, 43, 128) &&
               valid_field(read.record.verifier, 43, 128);
  read.outcome = valid ? PendingParse::Valid : PendingParse::Invalid;
  return read;
}

bool write_pending_handoff(fw::AppHandle& app, const PendingBrowserHandoff& record) {
  try {
    auto path = pending_handoff_path(app);
    if (!path) return false;
    std::string dir = std::filesystem::path(*path).parent_path().string();
    if (dir.empty() || !fw::ensure_private_dir(dir)) {
      std::fprintf(stderr, "VELMORA: the sign-in link could not be kept: cannot create the folder %s\n", dir.c_str());
      return false;
    }
    // The call returns a message on failure, so a set value means the record was not written.
    if (auto failure = fw::write_file_replacing(*path, serialize_pending_handoff(record))) {
      std::fprintf(stderr, "VELMORA: the sign-in link could not be kept: %s\n", failure->c_str());
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

// The result of unlink is ignored, so a file that is already gone is fine. Exceptions stop here
// because callers run this while holding the pending_handoff lock, and an error must not interrupt
// their clean-up.
void remove_pending_handoff(fw::AppHandle& app) {
  try {
    if (auto path = pending_handoff_path(app)) ::unlink(path->c_str());
  } catch (...) {
  }
}

std::optional<std::string> read_pending_handoff_text(fw::AppHandle& app) {
  auto path = pending_handoff_path(app);
  if (!path) return std::nullopt;
  return fw::read_private_file(*path, kMaxRecordFileBytes);
}

}  // namespace velmora
