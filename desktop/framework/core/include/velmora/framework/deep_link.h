#pragma once
// The deep-link facility beside its factory in standard_plugins.h: links that
// reach the running process are announced as the event "deep-link://new-url"
// with a JSON array of the URLs.
#include <string>
#include <vector>

#include "velmora/framework/app_handle.h"

namespace velmora::fw {

inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

// Keeps the arguments whose scheme is one of `schemes` (compared without case);
// everything else on the command line is ignored, never treated as an option.
std::vector<std::string> filter_deep_links(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& schemes);

// Announces links that arrived while the process runs.
Result<void> deliver_deep_links(AppHandle& app, const std::vector<std::string>& urls);

}  // namespace velmora::fw
