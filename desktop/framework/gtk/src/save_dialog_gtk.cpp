// The save dialog: a native file chooser in save mode, modal to the active
// window, with one filter per requested file type and overwrite confirmation.
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "velmora/gtk/facility_backends_gtk.h"
#include "velmora/gtk/glib_holders.h"

namespace velmora::gtk {

namespace {

// Prefers the visible toplevel that has focus, else the first visible one in GTK's list, else
// null, which leaves the dialog without a parent.
GtkWindow* active_window() {
  GtkWindow* fallback = nullptr;
  GListPtr windows(gtk_window_list_toplevels());
  for (GList* it = windows.get(); it; it = it->next) {
    GtkWindow* w = GTK_WINDOW(it->data);
    if (gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL || !gtk_widget_get_visible(GTK_WIDGET(w))) continue;
    if (gtk_window_is_active(w)) {
      fallback = w;
      break;
    }
    if (!fallback) fallback = w;
  }
  return fallback;
}

// The dialog's own reference is held until its answer.
struct PendingDialog {
  // GTK keeps no reference of its own to a native chooser, so dropping this one early would take
  // the open dialog away.
  GObjectRef<GtkFileChooserNative> chooser;
  fw::SaveDialogBackend::Done done;
};

// Takes back ownership of the pending record, so it must run only once per dialog. The path stays
// empty on any answer but accept, and also when the chosen file has no local filename.
void on_response(GtkNativeDialog* dialog, gint response, gpointer user) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(user));
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (GCharPtr name{gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))}) path = name.get();
  }
  // The callback is moved out first so that the record and its chooser reference are gone before
  // it runs; dialog must not be used after the reset.
  auto done = std::move(pending->done);
  pending.reset();
  if (done) done(path);
}

class GtkSaveDialog : public fw::SaveDialogBackend {
 public:
  // Returns as soon as the dialog is shown; the answer reaches done later, through on_response.
  void show_save_dialog(const fw::SaveDialogRequest& request, Done done) override {
    const std::string title = request.title.empty() ? "Save File" : request.title;
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(title.c_str(), active_window(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);

    const std::string& def = request.default_path;
    if (!def.empty()) {
      // "/home/a/x.pdf" opens in /home/a with the name x.pdf. A relative path, or a folder that
      // does not exist, contributes only its last component.
      if (g_path_is_absolute(def.c_str())) {
        GCharPtr dir(g_path_get_dirname(def.c_str()));
        if (g_file_test(dir.get(), G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(fc, dir.get());
      }
      gtk_file_chooser_set_current_name(fc, GCharPtr(g_path_get_basename(def.c_str())).get());
    }
    for (const auto& filter : request.filters) {
      GtkFileFilter* f = gtk_file_filter_new();
      gtk_file_filter_set_name(f, filter.name.c_str());
      for (const auto& ext : filter.extensions) {
        // Extensions come without a dot: "pdf" becomes "*.pdf", while "*" matches every file.
        std::string pattern = ext == "*" ? "*" : "*." + ext;
        gtk_file_filter_add_pattern(f, pattern.c_str());
      }
      gtk_file_chooser_add_filter(fc, f);  // takes ownership
    }

    auto* pending = new PendingDialog{adopt_gobject(chooser), std::move(done)};
    g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  }
};

}  // namespace

std::shared_ptr<fw::SaveDialogBackend> make_gtk_save_dialog() { return std::make_shared<GtkSaveDialog>(); }

}  // namespace velmora::gtk
