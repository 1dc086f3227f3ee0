#pragma once
// A loopback HTTPS server with a throw-away self-signed certificate for
// 127.0.0.1, answering every request with one fixed JSON body. Used to show
// that the native client verifies certificates.
#include <atomic>
#include <string>
#include <thread>

namespace velmora::testing {

class TlsTestServer {
 public:
  // Writes the certificate (PEM) to cert_file, then listens on an ephemeral port.
  TlsTestServer(std::string cert_file, std::string body);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  int port() const { return port_; }
  const std::string& cert_file() const { return cert_file_; }

 private:
  void serve();

  std::string cert_file_, body_;
  int listen_fd_ = -1;
  int port_ = 0;
  void* ctx_ = nullptr;  // SSL_CTX
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace velmora::testing
