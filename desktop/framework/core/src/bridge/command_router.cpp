// Placeholder until the command bridge lands: every call is refused.
#include "velmora/framework/command_bridge.h"

namespace velmora::fw {

namespace {
class RefusingRouter : public CommandRouter {
 public:
  void on_message(AppHandle&, const std::string&, const CallerInfo&, Resolver resolver) override {
    resolver.reject("Command bridge unavailable");
  }
};
}  // namespace

std::shared_ptr<CommandRouter> make_command_router(RouterDeps) { return std::make_shared<RefusingRouter>(); }

}  // namespace velmora::fw
