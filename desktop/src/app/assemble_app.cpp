/*
 * Fills the application builder with the shared session, the plugins, the command handler and the
 * start-up hook, in a fixed order, handing each platform backend to the part that uses it.
 */
#include "app/assemble_app.h"

#include "app/invoke_app_command.h"
#include "app/main_window.h"
#include "app/setup_app.h"
#include "context/application_config.h"
#include "context/service_endpoint.h"
#include "velmora/framework/window_state.h"

namespace velmora {

void assemble_app(fw::AppBuilder& builder, const NativeSessionPtr& session, const std::vector<std::string>& arguments,
                  PlatformBackends backends) {
  builder.manage(session);
  builder.plugin(fw::make_deep_link_plugin(arguments, configured_deep_link_schemes()));
  // backends is this function's own copy, so each pointer can be moved out once.
  builder.invoke_handler(make_app_command_handler(AppCommandServices{std::move(backends.mail_launcher)}));
  builder.setup(make_setup_hook(session));
  builder.plugin(fw::make_notification_plugin(kMainWindowLabel, std::move(backends.notifier)));
  fw::HttpPluginOptions http;
  // Must be set before the next line hands the options to the plugin.
  http.api_base_url = service_endpoint().base_url;
  builder.plugin(fw::make_http_plugin(http));
  builder.plugin(fw::make_dialog_plugin(std::move(backends.save_dialog)));
  builder.plugin(fw::make_fs_plugin());
  builder.plugin(fw::make_process_plugin());
  builder.plugin(fw::make_window_state_plugin(fw::kStateAll));
}

}  // namespace velmora
