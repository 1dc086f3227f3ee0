// The compiled-in configuration, the service endpoint and the context.
#include <gtest/gtest.h>

#include "app/embedded_assets.h"
#include "context/application_context.h"
#include "context/service_endpoint.h"

namespace velmora {
namespace {

TEST(ServiceEndpoint, BaseUrlRules) {
  const struct {
    const char* url;
    const char* origin;  // nullptr: refused
    const char* base;
  } cases[] = {
      {"https://api.velmora.example/api/v1", "https://api.velmora.example", "https://api.velmora.example/api/v1"},
      {"https://API.Velmora.example:443/api/v1/", "https://api.velmora.example", "https://api.velmora.example/api/v1"},
      {"https://api.velmora.example:8443/api/v1", "https://api.velmora.example:8443",
       "https://api.velmora.example:8443/api/v1"},
      {"http://127.0.0.1:8787/api/v1", "http://127.0.0.1:8787", "http://127.0.0.1:8787/api/v1"},
      {"http://localhost:8787/api/v1", "http://localhost:8787", "http://localhost:8787/api/v1"},
      {"http://[::1]:8787/api/v1", "http://[::1]:8787", "http://[::1]:8787/api/v1"},
      {"http://api.velmora.example/api/v1", nullptr, nullptr},
      {"http://127.0.0.1.example.com/api/v1", nullptr, nullptr},
      {"ftp://api.velmora.example/api/v1", nullptr, nullptr},
      {"https://user:pw@api.velmora.example/api/v1", nullptr, nullptr},
      {"https://api.velmora.example/api/v1?x=1", nullptr, nullptr},
      {"not a url", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    auto parsed = parse_service_base_url(c.url);
    // A refused row ends here, because a failed result has no origin or base URL to compare.
    if (!c.origin) {
      EXPECT_FALSE(parsed.ok()) << c.url;
      continue;
    }
    // Fatal, since the next lines dereference the result; the message shows the parser's own
    // error.
    ASSERT_TRUE(parsed.ok()) << c.url << ": " << parsed.error();
    EXPECT_EQ(parsed->origin, c.origin) << c.url;
    EXPECT_EQ(parsed->base_url, c.base) << c.url;
  }
}

// Uses a fixed endpoint instead of the build's, so the complete policy text can be compared
// literally, including the order of the directives. Only the origin enters the policy; the /api/v1
// path does not.
TEST(ApplicationConfig, PolicyHasTheTenDirectivesWithTheServiceOriginTwice) {
  ServiceEndpoint service = *parse_service_base_url("https://api.velmora.example/api/v1");
  ApplicationConfig config = build_application_config(service);
  EXPECT_EQ(config.content_security_policy,
            "default-src 'self'; base-uri 'none'; connect-src 'self' https://api.velmora.example; "
            "font-src 'self' data:; form-action 'none'; frame-ancestors 'none'; "
            "img-src 'self' data: blob: https://api.velmora.example; object-src 'none'; script-src 'self'; "
            "style-src 'self' 'unsafe-inline'");
}

// These values change only on purpose. The version is also expected in the context test below, so
// a new release number has to be entered in both places.
TEST(ApplicationConfig, CompiledInValues) {
  ApplicationConfig config = build_application_config(service_endpoint());
  EXPECT_EQ(config.product_name, "VELMORA");
  EXPECT_EQ(config.version, "2.4.4");
  EXPECT_EQ(config.identifier, "com.velmora.operations");
  EXPECT_TRUE(config.windows.empty());
  EXPECT_FALSE(config.dev_content_security_policy);
  EXPECT_TRUE(config.complete_csp);
  EXPECT_FALSE(config.freeze_prototype);
  EXPECT_FALSE(config.asset_protocol);
  EXPECT_FALSE(config.with_global_script);
  EXPECT_EQ(config.capabilities, (std::vector<std::string>{"default", "native-account", "windows-sign-in"}));
  EXPECT_EQ(config.frontend_dist, "../dist-windows");
  EXPECT_EQ(config.icons, std::vector<std::string>{"icons/icon.ico"});
  // The scheme can be had from a built configuration or without one, and both ways must give the
  // same list.
  EXPECT_EQ(deep_link_schemes(config), std::vector<std::string>{"velmora-app"});
  EXPECT_EQ(configured_deep_link_schemes(), std::vector<std::string>{"velmora-app"});
  EXPECT_EQ(config.plugins.size(), 2u);
  EXPECT_TRUE(config.plugins["updater"]["endpoints"].empty());
  // Only the length of the key text is pinned, so a key of another length fails here while its
  // content is not compared.
  EXPECT_EQ(config.plugins["updater"]["pubkey"].get<std::string>().size(), 152u);
  // The build's own service origin appears in both connect-src and img-src.
  const std::string& origin = service_endpoint().origin;
  // The closing semicolon is part of the search: it proves that the origin is the last source of
  // the directive, so a longer host or an additional source would fail.
  EXPECT_NE(config.content_security_policy.find("connect-src 'self' " + origin + ";"), std::string::npos);
  EXPECT_NE(config.content_security_policy.find("img-src 'self' data: blob: " + origin + ";"), std::string::npos);
}

// The hyphen opens the pre-release part and the plus sign the build metadata, so
// "1.0.0-rc.1+build.5" splits into "rc.1" and "build.5", without the separators.
TEST(PackageInformation, SemanticVersions) {
  auto v = parse_semantic_version("2.4.4");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v, (SemanticVersion{2, 4, 4, "", ""}));
  auto pre = parse_semantic_version("1.0.0-rc.1+build.5");
  ASSERT_TRUE(pre.ok());
  EXPECT_EQ(pre->pre_release, "rc.1");
  EXPECT_EQ(pre->build_metadata, "build.5");
  // Refused are a wrong number of parts, a leading zero as in "02", a letter, empty text, and a
  // hyphen or plus sign with nothing after it.
  for (const char* bad : {"2.4", "2.4.4.4", "02.4.4", "2.x.4", "", "2.4.4-", "2.4.4+"}) {
    EXPECT_FALSE(parse_semantic_version(bad).ok()) << bad;
  }
}

// Uses the generated asset table, so the lookup of /index.html covers the real embedded content
// and not a stand-alone fake.
TEST(ApplicationContext, CarriesTheConfigurationAssetsAndIcon) {
  ApplicationContext context = build_application_context(make_embedded_asset_table());
  EXPECT_EQ(context.package.name, "VELMORA");
  EXPECT_EQ(context.package.version, (SemanticVersion{2, 4, 4, "", ""}));
  EXPECT_EQ(context.package.description, "VELMORA native macOS client");
  EXPECT_EQ(context.package.package_name, "velmora");
  EXPECT_FALSE(context.package.authors.empty());
  EXPECT_FALSE(context.app_icon);
  EXPECT_FALSE(context.plugin_global_scripts);
  ASSERT_TRUE(context.default_window_icon);
  EXPECT_EQ(context.default_window_icon->width, 256);
  // Four values per pixel: 256 * 256 * 4 = 262144.
  EXPECT_EQ(context.default_window_icon->pixels.size(), 256u * 256u * 4u);
  ASSERT_TRUE(context.assets);
  EXPECT_TRUE(context.assets->get("/index.html"));

  // The context is consumed here; what the test checks on it has to be checked above.
  fw::FrameworkContext framework = to_framework_context(std::move(context));
  EXPECT_EQ(framework.identifier, "com.velmora.operations");
  // Compares just the start of the policy, because the service origin further in depends on the
  // build.
  EXPECT_EQ(framework.content_security_policy.rfind("default-src 'self'; ", 0), 0u);
  EXPECT_TRUE(framework.assets);
}

}  // namespace
}  // namespace velmora
