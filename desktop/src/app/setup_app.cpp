#include "app/setup_app.h"

#include "app/main_window.h"
#include "native_auth/startup_handoff.h"

namespace velmora {

fw::Result<void> setup_app(fw::AppHandle& app, NativeSessionPtr session) {
  auto opened = ensure_main_window(app);
  if (!opened) return opened;
  // A sign-in link given at start wins over a record left by an earlier run.
  if (handle_startup_deep_links(app, session)) return {};
  if (restore_pending_handoff(app, session)) return {};
  show_main_window(app);
  return {};
}

fw::SetupHook make_setup_hook(NativeSessionPtr session) {
  return [session = std::move(session)](fw::AppHandle& app) mutable {
    NativeSessionPtr held = std::move(session);
    return setup_app(app, std::move(held));
  };
}

}  // namespace velmora
