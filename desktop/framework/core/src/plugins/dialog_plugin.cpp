// The page's dialog facility: the save dialog. Every path it returns is added
// to the allow list of the file facility, which writes nowhere else.
#include "velmora/framework/command_args.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

class DialogPlugin : public Plugin {
 public:
  DialogPlugin(std::shared_ptr<SaveDialogBackend> backend, std::shared_ptr<WriteAllowList> allow_list)
      : backend_(std::move(backend)), allow_list_(std::move(allow_list)) {}

  std::string name() const override { return "dialog"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    const std::string key = "dialog." + command;
    if (command != "save") return resolver.reject("Command " + key + " not found");

    SaveDialogRequest dialog;
    auto title = optional_string_arg(request, "title");
    if (!title) return resolver.reject(title.error());
    auto default_path = optional_string_arg(request, "defaultPath");
    if (!default_path) return resolver.reject(default_path.error());
    dialog.title = title->value_or("");
    dialog.default_path = default_path->value_or("");
    if (const Json* filters = optional_arg(request, "filters")) {
      const std::string bad_shape = invalid_args_text(request.command, "filters", "expected a list of {name, extensions}");
      if (!filters->is_array()) return resolver.reject(bad_shape);
      for (const auto& f : *filters) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
            !f["extensions"].is_array())
          return resolver.reject(bad_shape);
        SaveDialogFilter filter{f["name"].get<std::string>(), {}};
        for (const auto& ext : f["extensions"]) {
          if (!ext.is_string()) return resolver.reject(bad_shape);
          filter.extensions.push_back(ext.get<std::string>());
        }
        dialog.filters.push_back(std::move(filter));
      }
    }
    if (!backend_) return resolver.reject("The save dialog is not available");

    auto backend = backend_;
    auto allow_list = allow_list_;
    bool posted = app.post_to_main([backend, allow_list, dialog = std::move(dialog), resolver]() mutable {
      backend->show_save_dialog(dialog, [allow_list, resolver](Result<std::optional<std::string>> chosen) mutable {
        if (!chosen) return resolver.reject(chosen.error());
        if (!chosen->has_value() || (*chosen)->empty()) return resolver.resolve(nullptr);
        allow_list->allow(**chosen);
        resolver.resolve(**chosen);
      });
    });
    if (!posted) resolver.reject("The save dialog is not available");
  }

 private:
  std::shared_ptr<SaveDialogBackend> backend_;
  std::shared_ptr<WriteAllowList> allow_list_;
};

}  // namespace

std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<SaveDialogBackend> backend,
                                           std::shared_ptr<WriteAllowList> allow_list) {
  if (!allow_list) allow_list = process_write_allow_list();
  return std::make_unique<DialogPlugin>(std::move(backend), std::move(allow_list));
}

}  // namespace velmora::fw
