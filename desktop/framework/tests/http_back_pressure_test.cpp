// A response body that arrives faster than the page reads it: the transfer
// waits for the reader instead of holding the whole body, and the bytes the
// reader gets are still exactly the server's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "loopback_http_server.h"
#include "velmora/framework/fetch_registry.h"
#include "velmora/framework/http_transfer_engine.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

std::string patterned_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xFF);
  return bytes;
}

// What may be held beyond the bound: the network read that crossed it.
constexpr std::size_t kSlack = 1 << 20;

class BodyBackPressure : public ::testing::Test {
 protected:
  void serve(std::string body) {
    body_ = std::move(body);
    server_ = std::make_unique<LoopbackHttpServer>([this](const ReceivedRequest&) {
      return ScriptedResponse{200, "OK", {{"Content-Type", "application/zip"}}, body_};
    });
  }

  // Starts the download; `finished` is set with the transfer's outcome.
  void start() {
    fw::HttpRequest http;
    http.method = "POST";
    http.url = server_->origin() + "/api/v1/settings/data-export";
    http.body = std::string();
    fw::HttpClientOptions options;
    options.scheme = "http";
    engine_.start(std::move(http), options, request_, [this](std::optional<std::string> failure) {
      request_->finish(failure);
      finished_.set_value(std::move(failure));
    });
  }

  // Waits until the held body stops growing for a while (the transfer is held or done).
  std::size_t settled_buffer() {
    std::size_t last = request_->buffered_bytes();
    for (int still = 0, i = 0; still < 30 && i < 3000; ++i) {
      std::this_thread::sleep_for(10ms);
      std::size_t now = request_->buffered_bytes();
      still = now == last && now > 0 ? still + 1 : 0;
      last = now;
    }
    return last;
  }

  // One raw read, as the page's body address makes them.
  fw::RawBodyPiece read_piece() {
    std::promise<fw::RawBodyPiece> piece;
    request_->read_raw([&](fw::RawBodyPiece p) { piece.set_value(std::move(p)); }, nullptr);
    auto arrived = piece.get_future();
    if (arrived.wait_for(10s) != std::future_status::ready) return fw::RawBodyPiece{{}, false, std::string("no piece")};
    return arrived.get();
  }

  // A raw read not yet answered.
  std::future<fw::RawBodyPiece> start_read() {
    auto promise = std::make_shared<std::promise<fw::RawBodyPiece>>();
    auto next = promise->get_future();
    request_->read_raw([promise](fw::RawBodyPiece p) { promise->set_value(std::move(p)); }, nullptr);
    return next;
  }

  // In this order, so that the engine goes first, ending its transfers while all else stands.
  std::string body_;
  std::unique_ptr<LoopbackHttpServer> server_;
  std::shared_ptr<fw::FetchRequest> request_ = std::make_shared<fw::FetchRequest>(1, fw::BodyAddressOwner{"main", 1});
  std::promise<std::optional<std::string>> finished_;
  fw::HttpTransferEngine engine_;
};

TEST_F(BodyBackPressure, AWaitingReaderHoldsTheTransferAtTheBoundAndGetsEveryByte) {
  serve(patterned_bytes(6 * fw::FetchRequest::kBufferBound + 7));
  start();

  // Nobody reads: the transfer stops at the bound instead of taking the whole body.
  std::size_t held = settled_buffer();
  EXPECT_GE(held, fw::FetchRequest::kBufferBound);
  EXPECT_LE(held, fw::FetchRequest::kBufferBound + kSlack);
  auto finished = finished_.get_future();
  EXPECT_EQ(finished.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(engine_.active(), 1u);

  // A slow reader: the transfer goes on as it reads, never holding more than the bound.
  std::string received;
  std::size_t most = held;
  for (int i = 0; i < 100000; ++i) {
    fw::RawBodyPiece piece = read_piece();
    ASSERT_FALSE(piece.error) << *piece.error;
    received += piece.bytes;
    most = std::max(most, request_->buffered_bytes());
    if (piece.done) break;
    if (i % 8 == 0) std::this_thread::sleep_for(2ms);
  }
  EXPECT_LE(most, fw::FetchRequest::kBufferBound + kSlack);
  ASSERT_EQ(received.size(), body_.size());
  EXPECT_TRUE(received == body_);
  ASSERT_EQ(finished.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(finished.get(), std::nullopt);
}

TEST_F(BodyBackPressure, PacedRawReadsStopAtWhatThePageReportedReadPlusTheWindow) {
  constexpr std::size_t kWindow = fw::FetchRequest::kPaceWindow;
  serve(patterned_bytes(3 * kWindow + 7));
  start();
  request_->report_read(0);
  std::string received;
  std::uint64_t reported = 0;
  int stalls = 0;
  for (bool done = false; !done;) {
    auto next = start_read();
    if (received.size() == reported + kWindow) {
      // Everything the page may have is handed out: the read waits for its report.
      ASSERT_EQ(next.wait_for(300ms), std::future_status::timeout) << received.size();
      ++stalls;
      // A count beyond what was handed out is taken as all of it, no more.
      bool overstated = stalls == 2;
      reported = overstated ? received.size() : received.size() - kWindow / 2;
      request_->report_read(overstated ? std::numeric_limits<std::uint64_t>::max() : reported);
    }
    ASSERT_EQ(next.wait_for(10s), std::future_status::ready) << received.size();
    auto piece = next.get();
    ASSERT_FALSE(piece.error) << *piece.error;
    received += piece.bytes;
    ASSERT_LE(received.size(), reported + kWindow);
    done = piece.done;
  }
  EXPECT_EQ(stalls, 4);
  ASSERT_EQ(received.size(), body_.size());
  EXPECT_TRUE(received == body_);
  auto finished = finished_.get_future();
  ASSERT_EQ(finished.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(finished.get(), std::nullopt);
}

TEST_F(BodyBackPressure, CancellingAPacedReadThatWaitsAnswersItAndEndsTheTransfer) {
  serve(patterned_bytes(4 * fw::FetchRequest::kPaceWindow));
  start();
  request_->report_read(0);
  std::size_t received = 0;
  while (received < fw::FetchRequest::kPaceWindow) {
    auto piece = read_piece();
    ASSERT_FALSE(piece.error) << *piece.error;
    received += piece.bytes.size();
  }
  auto waiting = start_read();
  ASSERT_EQ(waiting.wait_for(300ms), std::future_status::timeout);

  request_->cancel();
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiting.get().error, "Request cancelled");
  auto finished = finished_.get_future();
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(request_->buffered_bytes(), 0u);
}

TEST_F(BodyBackPressure, CancellingAHeldTransferEndsItAtOnce) {
  serve(patterned_bytes(4 * fw::FetchRequest::kBufferBound));
  start();
  EXPECT_GE(settled_buffer(), fw::FetchRequest::kBufferBound);

  request_->cancel();
  auto finished = finished_.get_future();
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(finished.get(), "Request cancelled");
  EXPECT_EQ(request_->buffered_bytes(), 0u);
  for (int i = 0; i < 300 && server_->finished_connections() == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(server_->finished_connections(), 1);
}

}  // namespace
}  // namespace velmora::testing
