// Printing a web view's page: the shell runs the print dialog itself, so that
// the page hears "afterprint" whatever the dialog's outcome. WebKitGTK delivers
// "beforeprint"/"afterprint" only when the dialog prints; a cancelled dialog
// fired neither, and the page's print-only layout stayed in place.
#include <cstdlib>
#include <iostream>
#include <string>

#include "gtk_internal.h"

namespace velmora::gtk {

namespace {

constexpr const char* kAfterPrint = "window.dispatchEvent(new Event('afterprint'));";

void deliver_afterprint(WebKitWebView* view) {
  webkit_web_view_evaluate_javascript(view, kAfterPrint, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A print that ran (to a printer or a file) ends with "finished", also after a failure.
void on_print_finished(WebKitPrintOperation*, gpointer data) { deliver_afterprint(WEBKIT_WEB_VIEW(data)); }

#ifdef VELMORA_TEST_BUILD
// Test builds: VELMORA_TEST_PRINT_TO_PDF names a PDF file that a print goes to
// without a dialog; VELMORA_TEST_PRINT_CANCEL answers every dialog "cancel"
// without showing it. Either may be absent.
bool print_to_test_file(WebKitPrintOperation* operation) {
  const char* path = g_getenv("VELMORA_TEST_PRINT_TO_PDF");
  if (!path || !*path) return false;
  auto settings = adopt_gobject(gtk_print_settings_new());
  GCharPtr uri(g_filename_to_uri(path, nullptr, nullptr));
  gtk_print_settings_set_printer(settings.get(), "Print to File");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  webkit_print_operation_set_print_settings(operation, settings.get());
  webkit_print_operation_print(operation);
  std::cout << "velmora-test: printing to " << path << std::endl;
  return true;
}

bool test_cancel() {
  const char* cancel = g_getenv("VELMORA_TEST_PRINT_CANCEL");
  return cancel && *cancel;
}

#endif

// Runs a print of the view's page: the dialog (modal, the page waits as it would
// for the web view's own), or in test builds a file or a cancelled dialog.
void run_print(NativeWindow& w, WebKitPrintOperation* operation) {
  WebKitWebView* view = w.webview;
  g_signal_connect_object(operation, "finished", G_CALLBACK(on_print_finished), view, static_cast<GConnectFlags>(0));
#ifdef VELMORA_TEST_BUILD
  if (print_to_test_file(operation)) return;
  if (test_cancel()) {
    std::cout << "velmora-test: print dialog cancelled in window " << w.label << std::endl;
    deliver_afterprint(view);
    return;
  }
#endif
  if (webkit_print_operation_run_dialog(operation, w.window) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    deliver_afterprint(view);
  }
}

// window.print() from the page itself.
gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
  run_print(*static_cast<NativeWindow*>(data), operation);
  return TRUE;
}

}  // namespace

void attach_print_handling(NativeWindow& w) { g_signal_connect(w.webview, "print", G_CALLBACK(on_print), &w); }

void print_web_view(NativeWindow& w) {
  auto operation = adopt_gobject(webkit_print_operation_new(w.webview));
  run_print(w, operation.get());
}

}  // namespace velmora::gtk
