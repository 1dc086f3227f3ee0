#include "native_support/support_email.h"

namespace velmora {

fw::Result<void> open_support_mail_client(fw::MailLauncher* launcher) {
  if (!launcher) return fw::make_error(kEmailAppFailure);
  // The launcher's own error says why (for logs); the page always gets the one text.
  if (!launcher->open_mail_url(kSupportEmailUrl)) return fw::make_error(kEmailAppFailure);
  return {};
}

}  // namespace velmora
