// The native service client's own rules: which URLs it sends to and how it reads text.
#include "native_auth/service_http.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/tls_test_server.h"

namespace velmora {
namespace {

// Checks three rules of the service client: which URLs it may send to, how body bytes become UTF-8
// text, and that an HTTPS answer arrives when the server's certificate is trusted. The first two
// compare direct call results with fixed expectations. The last starts a local TLS server and
// sends one request twice, changing just the CA file in between, so the trust setting alone
// decides the outcome.
TEST(ServiceHttp, OnlyHttpsOrLoopbackHttpIsSent) {
  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://api.velmora.example/api/v1/auth/login", true},
      {"http://127.0.0.1:8787/api/v1/auth/login", true},
      {"http://127.9.8.7/api/v1", true},
      {"http://localhost:1/api/v1", true},
      {"http://[::1]:8787/api/v1", true},
      {"http://api.velmora.example/api/v1/auth/login", false},
      {"http://127.0.0.1.example.com/api/v1", false},
      {"ftp://127.0.0.1/api/v1", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_allowed_service_url(c.url), c.allowed) << c.url;
}

TEST(ServiceHttp, BodyTextFollowsTheCharset) {
  EXPECT_EQ(decode_body_text("caf\xC3\xA9", "application/json"), "caf\xC3\xA9");
  // Byte E9 in Latin-1 is U+00E9, which UTF-8 writes as the two bytes C3 A9.
  EXPECT_EQ(decode_body_text("caf\xE9", "application/json; charset=ISO-8859-1"), "caf\xC3\xA9");
  EXPECT_EQ(decode_body_text("caf\xE9", "text/plain;charset=\"latin1\""), "caf\xC3\xA9");
  // In UTF-8 a lone E9 opens a three-byte sequence that is never completed, so it turns into one
  // U+FFFD (EF BF BD).
  EXPECT_EQ(decode_body_text("caf\xE9", "application/json; charset=utf-8"), "caf\xEF\xBF\xBD");
  EXPECT_EQ(decode_body_text("\xEF\xBB\xBF{}", ""), "{}");
  // ED A0 80 would encode the surrogate U+D800, which UTF-8 forbids, so each of the three bytes is
  // replaced separately.
  EXPECT_EQ(decode_body_text("\xED\xA0\x80", ""), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ServiceHttp, CertificatesAreVerified) {
  testing::TempDir dir;
  testing::TlsTestServer server(dir.str() + "/cert.pem", R"({"status":"created"})");
  ServiceRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/api/v1/auth/native-handoff/status";
  request.body = "{}";
  request.total_timeout = std::chrono::milliseconds(5000);

  // A certificate that no trusted authority signed: nothing arrives.
  EXPECT_FALSE(perform_service_request(request).head_received);

  // The same server once its certificate is trusted.
  request.ca_file = server.cert_file();
  auto answer = perform_service_request(request);
  ASSERT_TRUE(answer.head_received);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"status":"created"})");
}

}  // namespace
}  // namespace velmora
