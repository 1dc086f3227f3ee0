/*
 * Loads libcurl at run time and turns it into a table of function pointers. load_curl_library
 * opens the file, looks up each function, then runs the global initialisation, and returns either
 * the table or the reason for failure. curl_library keeps that result for the rest of the process,
 * so callers share one table.
 */
#include "http/curl_library.h"

#include <dlfcn.h>

namespace velmora::fw::detail {

namespace {
// The soname every libcurl 7 and 8 ships under.
constexpr const char* kCurlFileName = "libcurl.so.4";

// Notes the first function the library lacks in `missing`.
template <typename Function>
void resolve(void* handle, const char* name, Function& out, std::string& missing) {
  // The pointer type comes from the table's member, so the name passed in must be the function
  // that member was declared from; the cast would hide a mismatch.
  out = reinterpret_cast<Function>(dlsym(handle, name));
  // Later lookups go on after a miss, which lets the caller check once at the end.
  if (!out && missing.empty()) missing = name;
}
}  // namespace

std::variant<CurlLibrary, std::string> load_curl_library(const char* file_name) {
  // RTLD_NOW binds the library's own symbols here, so an unresolved one fails this call and not a
  // later transfer.
  void* handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror may return null, which must not be added to a string.
    const char* reason = dlerror();
    return std::string(file_name) + " could not be loaded: " + (reason ? reason : "unknown reason");
  }
  CurlLibrary lib;
  std::string missing;
  resolve(handle, "curl_global_init", lib.global_init, missing);
  resolve(handle, "curl_easy_init", lib.easy_init, missing);
  resolve(handle, "curl_easy_setopt", lib.easy_setopt, missing);
  resolve(handle, "curl_easy_perform", lib.easy_perform, missing);
  resolve(handle, "curl_easy_pause", lib.easy_pause, missing);
  resolve(handle, "curl_easy_cleanup", lib.easy_cleanup, missing);
  resolve(handle, "curl_easy_strerror", lib.easy_strerror, missing);
  resolve(handle, "curl_url", lib.url, missing);
  resolve(handle, "curl_url_set", lib.url_set, missing);
  resolve(handle, "curl_url_get", lib.url_get, missing);
  resolve(handle, "curl_url_cleanup", lib.url_cleanup, missing);
  resolve(handle, "curl_free", lib.free, missing);
  resolve(handle, "curl_slist_append", lib.slist_append, missing);
  resolve(handle, "curl_slist_free_all", lib.slist_free_all, missing);
  resolve(handle, "curl_multi_init", lib.multi_init, missing);
  resolve(handle, "curl_multi_add_handle", lib.multi_add_handle, missing);
  resolve(handle, "curl_multi_remove_handle", lib.multi_remove_handle, missing);
  resolve(handle, "curl_multi_perform", lib.multi_perform, missing);
  resolve(handle, "curl_multi_info_read", lib.multi_info_read, missing);
  resolve(handle, "curl_multi_poll", lib.multi_poll, missing);
  resolve(handle, "curl_multi_wakeup", lib.multi_wakeup, missing);
  resolve(handle, "curl_multi_cleanup", lib.multi_cleanup, missing);
  // Must come before the first call through the table, as a missing function is a null pointer.
  if (!missing.empty()) return std::string(file_name) + " lacks " + missing;
  if (CURLcode code = lib.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    return std::string(file_name) + " could not be initialised: " + lib.easy_strerror(code);
  return lib;
}

const CurlLibrary* curl_library(std::string* error) {
  // The language runs this initialisation once even with several threads. A failure is kept as
  // well: later calls get the same reason and do not try to load again.
  static const std::variant<CurlLibrary, std::string> loaded = load_curl_library(kCurlFileName);
  // Points into the static above, so callers must not free it.
  if (const auto* lib = std::get_if<CurlLibrary>(&loaded)) return lib;
  if (error) *error = std::get<std::string>(loaded);
  return nullptr;
}

}  // namespace velmora::fw::detail
