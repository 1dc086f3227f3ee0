// VELMORA desktop shell: assembles the application and hands the main thread
// to the event loop. The command line carries no options of ours; its
// arguments are only candidate deep links (and never reach GTK).
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/assemble_app.h"
#include "app/embedded_assets.h"
#include "context/application_config.h"
#include "context/application_context.h"
#include "native_auth/native_session.h"
#include "velmora/framework/app_builder.h"
#include "velmora/framework/app_info.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/context_thread.h"
#include "velmora/framework/deep_link.h"
#include "velmora/framework/exit_codes.h"
#include "velmora/framework/single_instance.h"
#include "velmora/gtk/facility_backends_gtk.h"
#include "velmora/gtk/gtk_runtime.h"
#include "velmora/gtk/mail_launcher_gtk.h"

using namespace velmora;

int main(int argc, char** argv) {
  // Before any thread starts: they may set variables in the environment.
  gtk::prepare_rendering();
  gtk::prepare_session_bus();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  gtk::RuntimeOptions options;
#ifdef VELMORA_TEST_BUILD
  // Test builds: WebKitWebDriver starts the program with "--automation".
  std::erase_if(arguments, [&](const std::string& a) { return a == "--automation" && (options.automation = true); });
#endif

  const std::vector<std::string> start_links = fw::filter_deep_links(arguments, configured_deep_link_schemes());

  // 9. The embedded web interface.
  std::unique_ptr<fw::AssetProvider> assets = make_embedded_asset_table();

  // 10.–11. The application context, on a thread of its own. It is built beside
  // the assembly and the opening of the display below, which need nothing of it.
  auto pending_context = fw::start_on_context_thread<ApplicationContext>(
      "creating the generated application context", [&assets]() -> ApplicationContext {
        // Drawn here rather than when the window is made: the first draw starts
        // OpenSSL's random generator, a few milliseconds on the way to the window.
        (void)fw::bridge_key();
#ifdef VELMORA_TEST_BUILD
        if (std::getenv("VELMORA_TEST_FAIL_CONTEXT")) throw std::runtime_error("forced failure (test build)");
#endif
        return build_application_context(std::move(assets));
      });

  // 1. The one native session of the process.
  auto session = std::make_shared<NativeSession>();

  // 2.–8. The builder: managed state, deep links, the own commands, the hook, the plugins in order.
  fw::AppBuilder builder;
  assemble_app(
      builder, session, arguments,
      PlatformBackends{gtk::make_gio_mail_launcher(), gtk::make_desktop_notifier(), gtk::make_gtk_save_dialog()});

  // The toolkit's start is the longest step before the window; a display that
  // cannot be opened is reported when the runtime is built.
  gtk::open_display();

  ApplicationContext context = pending_context.join();

  // One running client per data folder: a later start hands its links (or, with
  // none, the request to come forward) to the running client and ends.
  auto claim = fw::claim_instance(gtk::app_data_folder(context.config.identifier), start_links);
  if (claim.handed_over) return 0;
  if (!claim.listener) fw::exit_startup_failure("VELMORA could not start: " + claim.error);
  builder.manage(std::shared_ptr<fw::InstanceListener>(std::move(claim.listener)));

  // The identity the page reads through the "app" facility.
  builder.manage(std::make_shared<fw::AppInfo>(
      fw::AppInfo{context.config.product_name, context.config.version, context.config.identifier}));

  // 12. Build the application.
  auto app = builder.build(to_framework_context(std::move(context)));
  if (!app) fw::exit_startup_failure(fw::build_failure_line(app.error()));
  auto runtime = gtk::build_gtk_runtime(std::move(app.value()), options);
  if (!runtime) fw::exit_startup_failure(fw::build_failure_line(runtime.error()));

  // 13. The event loop takes the main thread for good.
  runtime.value()->run();
}
