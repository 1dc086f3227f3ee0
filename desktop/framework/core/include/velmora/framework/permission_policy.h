#pragma once
// Device permissions a page asks its web view for. A window grants only the
// kinds its spec lists, and only to its own embedded page: a page of any other
// origin (or none) is refused, as is every kind not listed.
#include <string_view>
#include <vector>

namespace velmora::fw {

enum class PagePermission { geolocation, other };

bool grants_permission(const std::vector<PagePermission>& granted, PagePermission asked, std::string_view page_uri,
                       std::string_view embedded_origin);

}  // namespace velmora::fw
