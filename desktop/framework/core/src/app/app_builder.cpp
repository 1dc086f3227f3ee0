/*
 * Collects plugins, a command handler and a setup hook, then checks them and hands them to an
 * Application. The Application passes life-cycle calls on to the registered plugins first and the
 * core facilities second. Its setup hook, first-page notice and exit notice take effect once each.
 */
#include "velmora/framework/app_builder.h"

#include <set>

#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

// The Application keeps ownership of the result. build refuses duplicate names, so the search
// order does not decide which plugin is found.
Plugin* Application::find_plugin(const std::string& facility) const {
  for (const auto& p : plugins_) {
    if (p->name() == facility) return p.get();
  }
  for (const auto& p : core_facilities_) {
    if (p->name() == facility) return p.get();
  }
  return nullptr;
}

std::vector<std::string> Application::plugin_names() const {
  std::vector<std::string> names;
  for (const auto& p : plugins_) names.push_back(p->name());
  return names;
}

Result<void> Application::init_plugins(AppHandle& app) {
  for (auto* list : {&plugins_, &core_facilities_}) {
    for (const auto& p : *list) {
      auto result = p->init(app);
      if (!result) return make_error("plugin " + p->name() + ": " + result.error());
    }
  }
  return {};
}

Result<void> Application::run_setup(AppHandle& app) {
  // Moved out first: the hook runs once, and the references it holds are
  // released when it returns.
  SetupHook hook = std::move(setup_);
  // A moved-from callable may still test as set, so it is cleared explicitly.
  setup_ = nullptr;
  if (!hook) return {};
  return hook(app);
}

void Application::notify_first_page(AppHandle& app) {
  if (first_page_) return;
  // Set before the calls, so a plugin that triggers this again from its handler gets no second
  // round.
  first_page_ = true;
  for (const auto& p : plugins_) p->on_first_page(app);
  for (const auto& p : core_facilities_) p->on_first_page(app);
}

void Application::notify_exit(AppHandle& app) {
  if (exited_) return;
  exited_ = true;
  for (const auto& p : plugins_) p->on_exit(app);
  for (const auto& p : core_facilities_) p->on_exit(app);
}

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(AppCommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

// Checks run before the moves, so a failed build leaves the builder's plugins, hook and handler in
// place; a successful one takes them.
Result<std::unique_ptr<Application>> AppBuilder::build(FrameworkContext context) {
  if (context.identifier.empty()) return make_error("the application identifier is empty");
  if (!context.assets) return make_error("no asset provider");

  std::unique_ptr<Application> app(new Application());
  app->core_facilities_ = make_core_facility_plugins();
  std::set<std::string> names;
  for (auto* list : {&plugins_, &app->core_facilities_}) {
    for (const auto& p : *list) {
      if (!p) return make_error("a plugin is missing");
      // One name set covers both lists, so a plugin cannot take a core facility's name either.
      if (!names.insert(p->name()).second) return make_error("plugin " + p->name() + " is registered twice");
    }
  }
  app->state_ = std::move(state_);
  app->context_ = std::move(context);
  app->plugins_ = std::move(plugins_);
  app->setup_ = std::move(setup_);
  // Without a handler, commands that reach this point are rejected by name rather than left
  // unanswered.
  app->handler_ = handler_ ? std::move(handler_)
                           : AppCommandHandler([](AppHandle&, const InvokeRequest& request, Resolver resolver) {
                               resolver.reject("Command " + request.command + " not found");
                             });
  return app;
}

}  // namespace velmora::fw
