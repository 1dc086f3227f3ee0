// TLS verification stays on: a server whose certificate is not trusted is
// refused, and the same server is reached once its certificate is a trust anchor.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "loopback_http_server.h"
#include "plugin_call.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "support/tls_test_server.h"
#include "velmora/framework/byte_base64.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

TEST(HttpTls, UntrustedCertificatesAreRefused) {
  TempDir dir;
  const std::string ca_file = (dir.path() / "test-ca.pem").string();
  TlsTestServer server(ca_file, "secure");
  FakeAppHandle app;
  const std::string base = server.origin() + "/api/v1";

  auto untrusting = fw::make_http_plugin(facility_options(base, "", 5000ms));
  auto rid = call(*untrusting, app, "fetch", {{"url", base + "/x"}});
  ASSERT_TRUE(rid.ok) << rid.error();
  auto refused = call(*untrusting, app, "fetch_send", {{"rid", rid.value}});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error().find("SSL"), std::string::npos) << refused.error();
  EXPECT_EQ(server.answered(), 0);

  auto trusting = fw::make_http_plugin(facility_options(base, ca_file, 5000ms));
  auto rid2 = call(*trusting, app, "fetch", {{"url", base + "/x"}});
  auto head = call(*trusting, app, "fetch_send", {{"rid", rid2.value}});
  ASSERT_TRUE(head.ok) << head.error();
  EXPECT_EQ(head.value["status"], 200);
  auto body = call(*trusting, app, "fetch_read_body", {{"rid", rid2.value}});
  ASSERT_TRUE(body.ok) << body.error();
  EXPECT_EQ(*fw::base64_decode(body.value["data"].get<std::string>()), "secure");
}

}  // namespace
}  // namespace velmora::testing
