#pragma once
// The native services behind the page facilities on GTK: the save dialog and
// desktop notifications. Both are used on the main thread only.
#include <memory>

#include "velmora/framework/facility_backends.h"

namespace velmora::gtk {

// GtkFileChooserNative in save mode with the page's filter and overwrite confirmation.
std::shared_ptr<fw::SaveDialogBackend> make_gtk_save_dialog();

// Notifications through the desktop's notification service on the session
// bus (org.freedesktop.Notifications); clicking one reports its action.
std::shared_ptr<fw::NotifierBackend> make_desktop_notifier();

}  // namespace velmora::gtk
