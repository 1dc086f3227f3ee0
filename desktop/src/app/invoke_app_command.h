#pragma once
// The dispatcher of the application's own commands (bare command names). The
// access table has admitted the call before it arrives here; the dispatcher
// checks no window and no permission.
#include <memory>
#include <string>
#include <vector>

#include "velmora/framework/command_bridge.h"
#include "velmora/framework/mail_launcher.h"

namespace velmora {

// What the command bodies need beyond the application handle and the session
// (which comes from managed state).
struct AppCommandServices {
  std::shared_ptr<fw::MailLauncher> mail_launcher;
};

// Recognises the command by its exact, case-sensitive name. Inline commands run
// on the calling (main) thread and settle before this returns; task commands
// are spawned on the task pool and settle later. Answers false for a name that
// is no own command, leaving the resolver unsettled.
bool invoke_app_command(fw::AppHandle& app, const fw::InvokeRequest& request, fw::Resolver resolver,
                        const AppCommandServices& services);

// The handler installed in the application: invoke_app_command, and for an
// unknown name the framework's "Command <name> not found".
fw::AppCommandHandler make_app_command_handler(AppCommandServices services);

// The names of the own commands, in dispatch-table order.
std::vector<std::string> app_command_names();

}  // namespace velmora
