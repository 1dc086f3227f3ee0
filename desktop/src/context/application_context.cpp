#include "context/application_context.h"

#include "app/compiled_access_table.h"
#include "context/window_icon.h"

namespace velmora {

ApplicationContext build_application_context(std::unique_ptr<fw::AssetProvider> assets) {
  ApplicationContext context;
  // 1. Configuration (its development server address is parsed on the way).
  context.config = build_application_config(service_endpoint());
  // 2. The asset table, owned from here on.
  context.assets = std::move(assets);
  // 3. Default window icon; a failure leaves it out.
  context.default_window_icon = load_default_window_icon();
  // 4. Package information.
  context.package = build_package_information(context.config);
  // 5.–7. Access authority: the compiled-in manifests and access table (its
  // label globs and URL patterns are parsed here; a failure ends this thread).
  context.access_authority =
      AccessAuthority{std::make_shared<const fw::CommandAccessTable>(build_compiled_access_table()),
                      compiled_permission_manifests_json()};
  return context;
}

fw::FrameworkContext to_framework_context(ApplicationContext context) {
  fw::FrameworkContext out;
  out.identifier = context.config.identifier;
  out.content_security_policy = context.config.content_security_policy;
  out.assets = std::shared_ptr<fw::AssetProvider>(std::move(context.assets));
  out.access_table = context.access_authority.table;
  out.default_window_icon = std::move(context.default_window_icon);
  return out;
}

}  // namespace velmora
