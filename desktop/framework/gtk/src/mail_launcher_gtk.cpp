// The default handler for mailto: links, as the desktop configures it
// (x-scheme-handler/mailto). Without one, GIO reports an error.
#include <gio/gio.h>

#include "gtk_internal.h"
#include "velmora/gtk/mail_launcher_gtk.h"

namespace velmora::gtk {

namespace {

class GioMailLauncher : public fw::MailLauncher {
 public:
  fw::Result<void> open_mail_url(const std::string& url) override {
    if (url.rfind("mailto:", 0) != 0) return fw::make_error("not a mailto: URL");
    GErrorPtr error;
    auto context = adopt_gobject(new_launch_context());
    if (g_app_info_launch_default_for_uri(url.c_str(), context.get(), out_ptr(error))) return {};
    return fw::make_error(error && error->message ? error->message : "the launch failed");
  }
};

}  // namespace

std::shared_ptr<fw::MailLauncher> make_gio_mail_launcher() { return std::make_shared<GioMailLauncher>(); }

}  // namespace velmora::gtk
