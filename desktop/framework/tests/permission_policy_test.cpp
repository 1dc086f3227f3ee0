// Which device permissions a window's page is given.
#include <gtest/gtest.h>

#include "velmora/framework/permission_policy.h"

namespace velmora::fw {
namespace {

// Scheme and host only, with no port, path or trailing slash; the page addresses below vary what
// follows it.
constexpr const char* kOrigin = "velmora-ui://localhost";

// granted is the list of the window, asked the single kind requested, and page the address of the
// page that asks.
struct Case {
  const char* name;
  std::vector<PagePermission> granted;
  PagePermission asked;
  const char* page;
  bool allowed;
};

TEST(PermissionPolicy, GrantsListedKindsToTheEmbeddedPageOnly) {
  const auto geo = PagePermission::geolocation;
  const auto other = PagePermission::other;
  const std::vector<PagePermission> location{geo};
  const Case cases[] = {
      {"location on the embedded index page", location, geo, "velmora-ui://localhost/index.html", true},
      {"location on an application route", location, geo, "velmora-ui://localhost/app/time-clock?x=1#y", true},
      {"location on the bare origin", location, geo, "velmora-ui://localhost", true},
      {"another kind on the embedded page", location, other, "velmora-ui://localhost/index.html", false},
      {"location where the window lists nothing", {}, geo, "velmora-ui://localhost/index.html", false},
      {"location on a web page", location, geo, "https://example.com/", false},
      {"location on a look-alike origin", location, geo, "velmora-ui://localhost.example/index.html", false},
      {"location on a look-alike port", location, geo, "velmora-ui://localhost:8080/index.html", false},
      {"location on a loopback page", location, geo, "http://127.0.0.1:8787/app", false},
      {"location without a page", location, geo, "", false},
      {"location on a blank page", location, geo, "about:blank", false},
  };
  for (const Case& c : cases) EXPECT_EQ(grants_permission(c.granted, c.asked, c.page, kOrigin), c.allowed) << c.name;
}

// The kind asked for is on the list here, so the refusal can only come from the origin argument.
TEST(PermissionPolicy, RefusesEverythingWithoutAnEmbeddedOrigin) {
  EXPECT_FALSE(
      grants_permission({PagePermission::geolocation}, PagePermission::geolocation, "velmora-ui://localhost/", ""));
}

}  // namespace
}  // namespace velmora::fw
