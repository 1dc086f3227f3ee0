#pragma once
// libcurl, opened the first time something needs it rather than when the
// program starts. Linked, it and the libraries it brings (TLS, LDAP, SSH,
// RTMP, SASL) were loaded before `main` and sat early in the global symbol
// scope, ahead of GTK and WebKit, on the way to the first window. Opened
// locally it stays out of that scope.
#include <curl/curl.h>

#include <string>
#include <variant>

namespace velmora::fw::detail {

// The functions the program calls, resolved from one loaded copy.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_pause) easy_pause = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_free) free = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// Opens the library by its file name, resolves every function and runs its
// global initialisation; or answers why it cannot be used. Never unloaded.
std::variant<CurlLibrary, std::string> load_curl_library(const char* file_name);

// The program's libcurl, loaded on the first call from whichever thread makes
// it (later callers wait for that load); nullptr when it could not be, with
// the reason in `error`.
const CurlLibrary* curl_library(std::string* error = nullptr);

}  // namespace velmora::fw::detail
