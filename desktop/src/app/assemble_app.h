#pragma once
// Start-up steps 2 to 8: the application builder with the shared session as
// managed state, the deep-link plugin, the own commands, the start-up hook and
// then the other plugins in their fixed order.
#include <memory>
#include <string>
#include <vector>

#include "native_auth/native_session.h"
#include "velmora/framework/app_builder.h"
#include "velmora/framework/facility_backends.h"
#include "velmora/framework/mail_launcher.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora {

// The platform's side of the facilities (GTK in the executable, fakes in tests).
struct PlatformBackends {
  std::shared_ptr<fw::MailLauncher> mail_launcher;
  std::shared_ptr<fw::NotifierBackend> notifier;
  std::shared_ptr<fw::SaveDialogBackend> save_dialog;
};

// `arguments` are the command line without the program name: candidate deep links only.
void assemble_app(fw::AppBuilder& builder, const NativeSessionPtr& session, const std::vector<std::string>& arguments,
                  PlatformBackends backends);

}  // namespace velmora
