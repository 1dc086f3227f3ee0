/*
 * Passes a print request to the app handle, turning success into JSON null and failure into the
 * handle's own error.
 */
#include "native_printing/print_finance_document.h"

namespace velmora {

fw::Result<fw::Json> print_finance_document(fw::AppHandle& app, const std::string& webview_label) {
  auto printed = app.print_webview(webview_label);
  if (!printed) return fw::make_error(printed.error());
  return fw::Json(nullptr);
}

}  // namespace velmora
