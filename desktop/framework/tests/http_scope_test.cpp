#include <gtest/gtest.h>

#include "velmora/framework/http_scope.h"

namespace velmora::fw {
namespace {

const Json kNoList = nullptr;

HttpScopeRule release_rule() { return *scope_rule_from_base_url("https://api.velmora.test/api/v1"); }

struct ScopeCase {
  const char* url;
  const char* sent;  // nullptr: refused
};

class ScopeTable : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeTable, DecidesAndSendsTheCheckedUrl) {
  const auto& c = GetParam();
  auto result = check_scoped_url(c.url, release_rule(), kNoList);
  if (c.sent) {
    ASSERT_TRUE(result.ok()) << c.url << ": " << result.error();
    EXPECT_EQ(*result, c.sent);
  } else {
    ASSERT_FALSE(result.ok()) << c.url << " passed as " << *result;
    EXPECT_NE(result.error().find(c.url), std::string::npos) << "refusal does not name the URL: " << result.error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ScopeTable,
    ::testing::Values(
        // Below /api/v1/ on the service host: allowed, at any depth.
        ScopeCase{"https://api.velmora.test/api/v1/auth/me", "https://api.velmora.test/api/v1/auth/me"},
        ScopeCase{"https://api.velmora.test/api/v1/a/b/c/d?offset=100",
                  "https://api.velmora.test/api/v1/a/b/c/d?offset=100"},
        ScopeCase{"https://API.Velmora.TEST/api/v1/x", "https://api.velmora.test/api/v1/x"},
        ScopeCase{"https://api.velmora.test:443/api/v1/x", "https://api.velmora.test/api/v1/x"},
        ScopeCase{"https://api.velmora.test/api/v1/", "https://api.velmora.test/api/v1/"},
        ScopeCase{"https://api.velmora.test/api/v1/projects/", "https://api.velmora.test/api/v1/projects/"},
        ScopeCase{"https://api.velmora.test/api/v1/a/../b", "https://api.velmora.test/api/v1/b"},
        ScopeCase{"https://api.velmora.test/api/v1/search?q=a%2Fb%2e%5C",
                  "https://api.velmora.test/api/v1/search?q=a%2Fb%2e%5C"},
        ScopeCase{"https://api.velmora.test/api/v1/x#part", "https://api.velmora.test/api/v1/x"},
        // Scheme, host and port.
        ScopeCase{"http://api.velmora.test/api/v1/x", nullptr}, ScopeCase{"https://evil.test/api/v1/x", nullptr},
        ScopeCase{"https://api.velmora.test.evil.test/api/v1/x", nullptr},
        ScopeCase{"https://velmora.test/api/v1/x", nullptr},
        ScopeCase{"https://api.velmora.test:8443/api/v1/x", nullptr},
        ScopeCase{"wss://api.velmora.test/api/v1/x", nullptr},
        // User-info, including the forms that hide another host.
        ScopeCase{"https://user:secret@api.velmora.test/api/v1/x", nullptr},
        ScopeCase{"https://user@api.velmora.test/api/v1/x", nullptr},
        ScopeCase{"https://api.velmora.test@evil.test/api/v1/x", nullptr},
        // Paths outside /api/v1/.
        ScopeCase{"https://api.velmora.test/api/v1", nullptr}, ScopeCase{"https://api.velmora.test/api/v10/x", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1x/y", nullptr},
        ScopeCase{"https://api.velmora.test/API/V1/x", nullptr}, ScopeCase{"https://api.velmora.test/", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/../admin", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/x/../../v2/y", nullptr},
        // Encoded dot segments and slashes, in any case.
        ScopeCase{"https://api.velmora.test/api/v1/%2e%2e/admin", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/%2E%2E/admin", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/.%2e/admin", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/%2e/x", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/a%2fb", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/..%5c..%5cadmin", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1/a%5Cb", nullptr},
        ScopeCase{"https://api.velmora.test/api/v1%2F..%2Fadmin", nullptr},
        // Not an absolute URL at all.
        ScopeCase{"/api/v1/x", nullptr}, ScopeCase{"api.velmora.test/api/v1/x", nullptr}));

TEST(HttpScope, AllowListMustAlsoMatchWhenGiven) {
  const std::string url = "https://api.velmora.test/api/v1/x";
  Json same = Json::array({{{"url", "https://api.velmora.test/api/v1/**"}}});
  Json other_host = Json::array({{{"url", "https://other.test/api/v1/**"}}});
  Json narrower = Json::array({{{"url", "https://api.velmora.test/api/v1/public/**"}}});
  Json unreadable = Json::array({{{"url", "https://*.velmora.test/**"}}, 42, {{"path", "x"}}});

  EXPECT_TRUE(check_scoped_url(url, release_rule(), same).ok());
  EXPECT_FALSE(check_scoped_url(url, release_rule(), other_host).ok());
  EXPECT_FALSE(check_scoped_url(url, release_rule(), narrower).ok());
  EXPECT_TRUE(check_scoped_url("https://api.velmora.test/api/v1/public/r", release_rule(), narrower).ok());
  // An empty or unreadable list admits nothing.
  EXPECT_FALSE(check_scoped_url(url, release_rule(), Json::array()).ok());
  EXPECT_FALSE(check_scoped_url(url, release_rule(), unreadable).ok());
  EXPECT_FALSE(check_scoped_url(url, release_rule(), Json::object()).ok());
}

TEST(HttpScope, BaseUrlRules) {
  auto release = scope_rule_from_base_url("https://api.velmora.test/api/v1");
  ASSERT_TRUE(release.ok());
  EXPECT_EQ(release->path_prefix, "/api/v1/");
  EXPECT_FALSE(release->port.has_value());

  auto local = scope_rule_from_base_url("http://127.0.0.1:8787/api/v1");
  ASSERT_TRUE(local.ok()) << local.error();
  EXPECT_EQ(local->scheme, "http");
  EXPECT_EQ(local->port, 8787u);
  EXPECT_TRUE(check_scoped_url("http://127.0.0.1:8787/api/v1/auth/me", *local, kNoList).ok());
  EXPECT_FALSE(check_scoped_url("http://127.0.0.1:8788/api/v1/auth/me", *local, kNoList).ok());
  EXPECT_FALSE(check_scoped_url("http://localhost:8787/api/v1/auth/me", *local, kNoList).ok());

  // The access table names the host over https; a local build keeps its own scheme and port.
  Json table_entry = Json::array({{{"url", "https://127.0.0.1/api/v1/**"}}});
  EXPECT_TRUE(check_scoped_url("http://127.0.0.1:8787/api/v1/auth/me", *local, table_entry).ok());
  EXPECT_FALSE(check_scoped_url("http://127.0.0.1:8787/api/v2/x", *local, table_entry).ok());
  EXPECT_FALSE(check_scoped_url("http://127.0.0.1:8787/api/v1/x", *local,
                                Json::array({{{"url", "https://127.0.0.2/api/v1/**"}}}))
                   .ok());
  // The release host gets no such allowance.
  EXPECT_FALSE(check_scoped_url("https://api.velmora.test/api/v1/x", release_rule(),
                                Json::array({{{"url", "http://api.velmora.test/api/v1/**"}}}))
                   .ok());

  EXPECT_TRUE(scope_rule_from_base_url("http://localhost:8787/api/v1/").ok());
  EXPECT_TRUE(scope_rule_from_base_url("http://[::1]:8787/api/v1").ok());
  // Plain http only for loopback; no user-info, other schemes or queries.
  for (const char* bad :
       {"http://api.velmora.test/api/v1", "http://localhost.evil.test/api/v1", "https://u:p@api.velmora.test/api/v1",
        "ftp://api.velmora.test/api/v1", "https://api.velmora.test/api/v1?x=1", "not a url", ""}) {
    EXPECT_FALSE(scope_rule_from_base_url(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace velmora::fw
