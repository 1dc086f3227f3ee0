#include "velmora/framework/permission_policy.h"

#include <algorithm>

namespace velmora::fw {

namespace {
// The page is the embedded origin itself or a path, query or fragment below it
// ("velmora-ui://localhost.example" is another origin).
bool is_embedded_page(std::string_view page_uri, std::string_view origin) {
  if (origin.empty() || !page_uri.starts_with(origin)) return false;
  if (page_uri.size() == origin.size()) return true;
  const char next = page_uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}
}  // namespace

bool grants_permission(const std::vector<PagePermission>& granted, PagePermission asked, std::string_view page_uri,
                       std::string_view embedded_origin) {
  if (asked == PagePermission::other) return false;
  if (std::find(granted.begin(), granted.end(), asked) == granted.end()) return false;
  return is_embedded_page(page_uri, embedded_origin);
}

}  // namespace velmora::fw
