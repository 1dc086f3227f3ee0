/*
 * Starts or resumes the browser hand-off when the app launches, either from deep links or from the
 * record on disk. Links are parsed and passed on as a batch, while a valid record is put into the
 * session and given to a worker. Exceptions end as false, so start-up goes on.
 */
#include "native_auth/startup_handoff.h"

#include "native_auth/deep_links.h"
#include "native_auth/handoff_log.h"
#include "native_auth/handoff_worker.h"
#include "native_auth/pending_handoff.h"
#include "native_auth/session_state.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora {

namespace {
// Announced by the deep-link facility with a JSON array of the URLs.
constexpr const char* kDeepLinkOpenEvent = "deep-link://new-url";
}  // namespace

bool handle_startup_deep_links(fw::AppHandle& app, const NativeSessionPtr& session) {
  try {
    // The listener keeps this bare pointer, so the AppHandle must outlive it.
    fw::AppHandle* handle = &app;
    // Listening begins before the start links are fetched, so that a link announced in between is
    // not missed.
    app.listen(kDeepLinkOpenEvent,
               [handle, session](const fw::Json& payload) { on_deep_link_open_url(*handle, session, payload); });
    return handle_start_links(app, session, fw::deep_link_start_links(app));
  } catch (...) {
    return false;
  }
}

bool handle_start_links(fw::AppHandle& app, const NativeSessionPtr& session,
                        const fw::Result<std::vector<std::string>>& start_links) {
  try {
    if (!start_links.ok() || start_links->empty()) return false;
    std::vector<fw::Url> urls;
    for (const auto& text : *start_links)
      if (auto url = parse_deep_link(text)) urls.push_back(std::move(*url));

    bool has_intent = false;
    for (const auto& url : urls)
      if (parse_authenticate_intent(url)) {
        has_intent = true;
        break;
      }
    // Every link that parsed is passed on, including those without an intent; has_intent affects
    // only the result.
    handle_deep_link_urls(app, session, urls);
    return has_intent;
  } catch (...) {
    return false;
  }
}

bool restore_pending_handoff(fw::AppHandle& app, NativeSessionPtr session) {
  try {
    auto text = read_pending_handoff_text(app);
    if (!text) return false;
    PendingRead read = parse_pending_handoff(*text);
    if (read.outcome == PendingParse::Unreadable) return false;
    if (read.outcome == PendingParse::Invalid) {
      // Only an invalid record is deleted; an unreadable one stays on disk.
      remove_pending_handoff(app);
      return false;
    }
    append_handoff_log(app, "pending_intent", "restored");
    // The session must get its copy before the next line moves the record into the worker.
    store_pending_handoff(*session, read.record);
    return spawn_handoff_worker(app, std::move(session), std::move(read.record), false);
  } catch (...) {
    return false;
  }
}

}  // namespace velmora
