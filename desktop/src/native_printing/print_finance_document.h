#pragma once
// Printing the page the calling web view shows (the finance document the page
// laid out for print).
#include <string>

#include "velmora/framework/app_handle.h"
#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora {

// Hands the print request for that web view to the event loop and answers null
// once it is posted (not when the dialog closes), or the framework's error text.
fw::Result<fw::Json> print_finance_document(fw::AppHandle& app, const std::string& webview_label);

}  // namespace velmora
