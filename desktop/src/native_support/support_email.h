#pragma once
// Opening the user's e-mail application on a new message to the support mailbox.
#include <string>

#include "velmora/framework/mail_launcher.h"

namespace velmora {

#ifndef VELMORA_SUPPORT_MAILBOX
#define VELMORA_SUPPORT_MAILBOX "support@velmora.app"
#endif

// "mailto:" + the support mailbox + a subject whose space is already encoded.
inline constexpr const char* kSupportEmailUrl = "mailto:" VELMORA_SUPPORT_MAILBOX "?subject=VELMORA%20support";
inline constexpr const char* kEmailAppFailure = "The email app could not be opened";

// Blocking: runs only on the blocking pool. Success, or kEmailAppFailure for
// any failure (no launcher, no mailto: handler, a failed launch).
fw::Result<void> open_support_mail_client(fw::MailLauncher* launcher);

}  // namespace velmora
