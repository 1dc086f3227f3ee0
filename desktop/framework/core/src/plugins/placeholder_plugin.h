#pragma once
// A facility that exists in the plugin order but implements no command yet.
#include <string>

#include "velmora/framework/plugin.h"

namespace velmora::fw {

class PlaceholderPlugin : public Plugin {
 public:
  explicit PlaceholderPlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(AppHandle&, const std::string& command, const InvokeRequest&, const Json&, Resolver resolver) override {
    resolver.reject("Command " + command + " not found");
  }

 private:
  std::string name_;
};

}  // namespace velmora::fw
