#pragma once
// Opening mailto: links with the desktop's default e-mail application (GIO).
#include <memory>

#include "velmora/framework/mail_launcher.h"

namespace velmora::gtk {

// Safe to call from any thread; blocks until the launch was attempted.
std::shared_ptr<fw::MailLauncher> make_gio_mail_launcher();

}  // namespace velmora::gtk
