// TLS verification stays on: a server whose certificate is not trusted is
// refused, and the same server is reached once its certificate is a trust anchor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "plugin_call.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "velmora/framework/byte_base64.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1 and a TLS server that answers every
// request with 200 "secure".
class TlsServer {
 public:
  explicit TlsServer(const std::string& cert_file) {
    key_ = EVP_RSA_gen(2048);
    cert_ = X509_new();
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert_, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert_, key_, EVP_sha256());
    FILE* f = std::fopen(cert_file.c_str(), "w");
    PEM_write_X509(f, cert_);
    std::fclose(f);

    ssl_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ssl_, cert_);
    SSL_CTX_use_PrivateKey(ssl_, key_);

    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { loop(); });
  }
  ~TlsServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
    SSL_CTX_free(ssl_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  int answered() const { return answered_.load(); }

 private:
  void loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      timeval timeout{2, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      SSL* ssl = SSL_new(ssl_);
      SSL_set_fd(ssl, client);
      if (SSL_accept(ssl) == 1) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
          int n = SSL_read(ssl, buf, sizeof buf);
          if (n <= 0) break;
          request.append(buf, n);
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
        SSL_shutdown(ssl);
        ++answered_;
      }
      ERR_clear_error();
      SSL_free(ssl);
      ::close(client);
    }
  }

  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ssl_ = nullptr;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

TEST(HttpTls, UntrustedCertificatesAreRefused) {
  TempDir dir;
  const std::string ca_file = (dir.path() / "test-ca.pem").string();
  TlsServer server(ca_file);
  FakeAppHandle app;
  const std::string base = server.origin() + "/api/v1";

  auto untrusting = fw::make_http_plugin({base, "", 5000ms});
  auto rid = call(*untrusting, app, "fetch", {{"url", base + "/x"}});
  ASSERT_TRUE(rid.ok) << rid.error();
  auto refused = call(*untrusting, app, "fetch_send", {{"rid", rid.value}});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error().find("SSL"), std::string::npos) << refused.error();
  EXPECT_EQ(server.answered(), 0);

  auto trusting = fw::make_http_plugin({base, ca_file, 5000ms});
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
