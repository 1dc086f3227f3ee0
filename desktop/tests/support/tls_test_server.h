#pragma once
// A loopback HTTPS server with a throw-away self-signed certificate for
// 127.0.0.1, answering every request with one fixed JSON body. Used to show
// that the native clients verify certificates.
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
  // "https://127.0.0.1:<port>"
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::string& cert_file() const { return cert_file_; }
  // Requests answered; a client that refuses the certificate never gets that far.
  int answered() const { return answered_.load(); }

 private:
  void serve();

  std::string cert_file_, body_;
  int listen_fd_ = -1;
  int port_ = 0;
  void* ctx_ = nullptr;  // SSL_CTX
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace velmora::testing
