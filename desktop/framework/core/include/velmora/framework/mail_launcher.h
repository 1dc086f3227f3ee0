#pragma once
// Opening a "mailto:" URL in the user's default e-mail application. Blocking
// (the application may take a while to start): call it on the blocking pool.
#include <memory>
#include <string>

#include "velmora/framework/result.h"

namespace velmora::fw {

class MailLauncher {
 public:
  virtual ~MailLauncher() = default;
  // Fails when no application handles mailto: links or the launch fails; the
  // error text is for logs only.
  virtual Result<void> open_mail_url(const std::string& url) = 0;
};

}  // namespace velmora::fw
