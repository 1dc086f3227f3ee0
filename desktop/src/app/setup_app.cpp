#include "app/setup_app.h"

#include "app/main_window.h"
#include "context/application_config.h"
#include "native_auth/startup_handoff.h"
#include "velmora/framework/deep_link.h"
#include "velmora/framework/single_instance.h"

namespace velmora {

namespace {

// Later starts for the same data folder reach this client: their links go the
// way of links opened while it runs; a start without one brings the window forward.
void answer_later_starts(fw::AppHandle& app) {
  auto listener = app.state().get<fw::InstanceListener>();
  if (!listener) return;
  listener->listen([&app](std::vector<std::string> links) {
    links = fw::filter_deep_links(links, configured_deep_link_schemes());
    app.post_to_main([&app, links = std::move(links)] {
      if (links.empty()) show_main_window(app);
      else fw::deliver_deep_links(app, links);
    });
  });
}

}  // namespace

fw::Result<void> setup_app(fw::AppHandle& app, const NativeSessionPtr& session) {
  auto opened = ensure_main_window(app);
  if (!opened) return opened;
  answer_later_starts(app);
  // A sign-in link given at start wins over a record left by an earlier run.
  if (handle_startup_deep_links(app, session)) return {};
  if (restore_pending_handoff(app, session)) return {};
  show_main_window(app);
  return {};
}

fw::SetupHook make_setup_hook(NativeSessionPtr session) {
  return [session = std::move(session)](fw::AppHandle& app) mutable {
    NativeSessionPtr held = std::move(session);
    return setup_app(app, held);
  };
}

}  // namespace velmora
