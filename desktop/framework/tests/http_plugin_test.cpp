#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "loopback_http_server.h"
#include "plugin_call.h"
#include "support/fake_app_handle.h"
#include "support/test_bytes.h"
#include "velmora/framework/byte_base64.h"
#include "velmora/framework/executor.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::testing {
namespace {

using fw::Json;
using namespace std::chrono_literals;

// Reads the body of an answered request to its end; counts the reads.
std::string read_whole_body(fw::Plugin& http, fw::AppHandle& app, std::uint64_t rid, int* reads = nullptr) {
  std::string body;
  for (int i = 0; i < 100000; ++i) {
    auto chunk = call(http, app, "fetch_read_body", {{"rid", rid}});
    if (!chunk.ok) {
      ADD_FAILURE() << "read failed: " << chunk.error();
      break;
    }
    if (reads) ++*reads;
    body += *fw::base64_decode(chunk.value["data"].get<std::string>());
    if (chunk.value["done"].get<bool>()) break;
  }
  return body;
}

class HttpFacility : public ::testing::Test {
 protected:
  void start(LoopbackHttpServer::Handler handler) {
    server = std::make_unique<LoopbackHttpServer>(std::move(handler));
    fw::HttpPluginOptions options;
    options.api_base_url = server->origin() + "/api/v1";
    options.connect_timeout = 5000ms;
    http = fw::make_http_plugin(options);
  }
  std::string api(const std::string& path) const { return server->origin() + "/api/v1" + path; }
  std::uint64_t fetch(Json args) {
    auto answer = call(*http, app, "fetch", std::move(args));
    EXPECT_TRUE(answer.ok) << answer.error();
    return answer.ok ? answer.value.get<std::uint64_t>() : 0;
  }

  std::unique_ptr<LoopbackHttpServer> server;  // outlives the app's worker threads
  FakeAppHandle app;
  std::unique_ptr<fw::Plugin> http;
};

TEST_F(HttpFacility, BinaryBodiesRoundTripByteForByteWithHeaders) {
  const std::string upload = all_byte_values(70000);
  const std::string download = all_byte_values(300001);
  start([&](const ReceivedRequest&) {
    return ScriptedResponse{
        201, "Created", {{"Content-Type", "application/zip"}, {"X-Trace", "a"}, {"X-Trace", "b"}}, download};
  });

  auto rid = fetch({{"method", "post"},
                    {"url", api("/exports?kind=all")},
                    {"headers", Json::array({Json::array({"Authorization", "Bearer tok"}),
                                             Json::array({"Content-Type", "application/octet-stream"})})},
                    {"body", fw::base64_encode(upload)}});
  auto head = call(*http, app, "fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.ok) << head.error();
  EXPECT_EQ(head.value["status"], 201);
  EXPECT_EQ(head.value["statusText"], "Created");
  EXPECT_EQ(head.value["url"], api("/exports?kind=all"));
  EXPECT_EQ(head.value["rid"], rid);
  Json expected_headers = Json::array(
      {Json::array({"content-type", "application/zip"}), Json::array({"x-trace", "a"}), Json::array({"x-trace", "b"})});
  for (const auto& h : expected_headers)
    EXPECT_NE(std::find(head.value["headers"].begin(), head.value["headers"].end(), h), head.value["headers"].end())
        << h;

  EXPECT_EQ(read_whole_body(*http, app, rid), download);

  auto seen = server->received();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/api/v1/exports?kind=all");
  EXPECT_EQ(seen[0].body, upload);
  EXPECT_EQ(seen[0].header("authorization"), "Bearer tok");
  EXPECT_EQ(seen[0].header("content-type"), "application/octet-stream");
  EXPECT_FALSE(seen[0].has_header("expect"));

  // The request left the registry once its body was read to the end.
  EXPECT_EQ(call(*http, app, "fetch_read_body", {{"rid", rid}}).error(), "Unknown request id " + std::to_string(rid));
}

TEST_F(HttpFacility, LargeBodiesBothWays) {
  const std::string upload = all_byte_values(8 * 1024 * 1024 + 5);
  const std::string download = all_byte_values(40 * 1024 * 1024 + 3);
  start([&](const ReceivedRequest& r) {
    return ScriptedResponse{200,
                            "OK",
                            {{"Content-Type", "application/octet-stream"}},
                            r.body == upload ? download : std::string("mismatch")};
  });
  auto rid = fetch({{"method", "PUT"}, {"url", api("/documents/1")}, {"body", fw::base64_encode(upload)}});
  ASSERT_TRUE(call(*http, app, "fetch_send", {{"rid", rid}}).ok);
  int reads = 0;
  std::string body = read_whole_body(*http, app, rid, &reads);
  EXPECT_EQ(body.size(), download.size());
  EXPECT_TRUE(body == download);
  // Pieces of several megabytes, not one answer per network read.
  EXPECT_LE(reads, 64);
}

TEST_F(HttpFacility, RedirectsAreAnsweredNotFollowed) {
  LoopbackHttpServer elsewhere([](const ReceivedRequest&) { return ScriptedResponse{200, "OK", {}, "stolen"}; });
  start([&](const ReceivedRequest&) {
    return ScriptedResponse{307, "Temporary Redirect", {{"Location", elsewhere.origin() + "/api/v1/steal"}}, ""};
  });
  auto rid = fetch({{"method", "POST"},
                    {"url", api("/auth/login")},
                    {"headers", Json::array({Json::array({"Authorization", "Bearer tok"})})},
                    {"body", fw::base64_encode("{\"password\":\"x\"}")}});
  auto head = call(*http, app, "fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.ok) << head.error();
  EXPECT_EQ(head.value["status"], 307);
  read_whole_body(*http, app, rid);
  EXPECT_TRUE(elsewhere.received().empty());
}

TEST_F(HttpFacility, CancelAbortsTheTransferAndFreesTheRequest) {
  start([](const ReceivedRequest&) { return ScriptedResponse::hanging(); });
  auto rid = fetch({{"url", api("/slow")}});
  auto send = start_call(*http, app, "fetch_send", {{"rid", rid}});
  for (int i = 0; i < 200 && server->received().empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(send.ready());

  auto cancelled = call(*http, app, "fetch_cancel", {{"rid", rid}});
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(send.get(2s).error(), "Request cancelled");
  // The worker let go of the connection.
  for (int i = 0; i < 300 && server->finished_connections() == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(server->finished_connections(), 1);
  EXPECT_FALSE(call(*http, app, "fetch_send", {{"rid", rid}}).ok);
  // Cancelling again is harmless.
  EXPECT_TRUE(call(*http, app, "fetch_cancel", {{"rid", rid}}).ok);
}

TEST_F(HttpFacility, TimeoutAndConnectionFailureRejectTheSend) {
  start([](const ReceivedRequest&) { return ScriptedResponse::hanging(); });
  auto started = std::chrono::steady_clock::now();
  auto rid = fetch({{"url", api("/slow")}, {"timeoutMs", 200}});
  auto timed_out = call(*http, app, "fetch_send", {{"rid", rid}});
  EXPECT_FALSE(timed_out.ok);
  EXPECT_NE(timed_out.error().find("timed out"), std::string::npos) << timed_out.error();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

  // A port that nothing listens on any more.
  std::string closed_origin;
  {
    LoopbackHttpServer gone([](const ReceivedRequest&) { return ScriptedResponse{}; });
    closed_origin = gone.origin();
  }
  auto other = fw::make_http_plugin(facility_options(closed_origin + "/api/v1", "", 2000ms));
  auto rid2 = call(*other, app, "fetch", {{"url", closed_origin + "/api/v1/x"}}).value.get<std::uint64_t>();
  auto refused = call(*other, app, "fetch_send", {{"rid", rid2}});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error().find("failed"), std::string::npos) << refused.error();
}

TEST_F(HttpFacility, RefusedUrlsSendNothingAndAreNamed) {
  start([](const ReceivedRequest&) { return ScriptedResponse{}; });
  for (const std::string& url : {"http://127.0.0.2:" + std::to_string(server->port()) + "/api/v1/x", api("/../../etc"),
                                 server->origin() + "/admin", api("/%2e%2e/admin")}) {
    auto answer = call(*http, app, "fetch", {{"url", url}});
    EXPECT_FALSE(answer.ok) << url;
    EXPECT_NE(answer.error().find(url), std::string::npos) << answer.error();
  }
  // The allow list handed over by the access table is enforced as well.
  Json other_scope = Json::array({{{"url", "https://api.velmora.test/api/v1/**"}}});
  EXPECT_FALSE(call(*http, app, "fetch", {{"url", api("/x")}}, other_scope).ok);
  EXPECT_TRUE(server->received().empty());
}

TEST_F(HttpFacility, TransportHeadersStayTheTransportsOwn) {
  start([](const ReceivedRequest&) { return ScriptedResponse{204, "No Content", {}, ""}; });
  auto rid = fetch({{"method", "DELETE"},
                    {"url", api("/items/1")},
                    {"headers", Json::array({Json::array({"Host", "evil.test"}), Json::array({"Content-Length", "99"}),
                                             Json::array({"X-Empty", ""})})}});
  auto head = call(*http, app, "fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.ok) << head.error();
  EXPECT_EQ(head.value["status"], 204);
  EXPECT_TRUE(call(*http, app, "fetch_cancel_body", {{"rid", rid}}).ok);
  auto seen = server->received();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("host"), "127.0.0.1:" + std::to_string(server->port()));
  EXPECT_NE(seen[0].header("content-length"), "99");
  EXPECT_TRUE(seen[0].has_header("x-empty"));
}

TEST_F(HttpFacility, MalformedCallsGetClearErrors) {
  start([](const ReceivedRequest&) { return ScriptedResponse{}; });
  struct Case {
    const char* command;
    Json args;
    const char* expected;  // part of the error text
  };
  const Case cases[] = {
      {"fetch", Json::object(), "missing required key url"},
      {"fetch", {{"url", 5}}, "`url`"},
      {"fetch", {{"url", api("/x")}, {"method", "GET"}, {"body", "aGk="}}, "cannot have a body"},
      {"fetch", {{"url", api("/x")}, {"method", "POST"}, {"body", "not base64!"}}, "`body`"},
      {"fetch", {{"url", api("/x")}, {"method", "BAD METHOD"}}, "`method`"},
      {"fetch", {{"url", api("/x")}, {"method", "TRACE"}}, "not allowed"},
      {"fetch", {{"url", api("/x")}, {"headers", {{"a", "b"}}}}, "`headers`"},
      {"fetch", {{"url", api("/x")}, {"headers", Json::array({Json::array({"Bad Name", "v"})})}}, "header"},
      {"fetch", {{"url", api("/x")}, {"headers", Json::array({Json::array({"X-A", "v\r\nInjected: 1"})})}}, "header"},
      {"fetch", {{"url", api("/x")}, {"timeoutMs", -1}}, "`timeoutMs`"},
      {"fetch", {{"url", api("/x")}, {"timeoutMs", 1e300}}, "`timeoutMs`"},
      {"fetch", {{"url", api("/x")}, {"timeoutMs", "200"}}, "`timeoutMs`"},
      {"fetch_send", Json::object(), "missing required key rid"},
      {"fetch_send", {{"rid", "1"}}, "`rid`"},
      {"fetch_send", {{"rid", 987654}}, "Unknown request id 987654"},
      {"fetch_read_body", {{"rid", -3}}, "`rid`"},
      {"fetch_body_read", {{"rid", 987654}, {"read", 0}}, "Unknown request id 987654"},
      {"nope", Json::object(), "Command http.nope not found"},
  };
  for (const auto& c : cases) {
    auto answer = call(*http, app, c.command, c.args);
    EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
    EXPECT_NE(answer.error().find(c.expected), std::string::npos) << c.args << " -> " << answer.error();
  }
  EXPECT_TRUE(server->received().empty());
}

TEST_F(HttpFacility, ARequestAnswersOnlyThePageThatStartedIt) {
  start([](const ReceivedRequest&) { return ScriptedResponse{200, "OK", {{"Content-Type", "text/plain"}}, "mine"}; });
  struct Stranger {
    const char* name;
    std::string window;
    std::uint64_t document;
  };
  const Stranger strangers[] = {
      {"another window", "account", 0},
      {"the same window after a page load", "main", 1},
  };
  for (const auto& s : strangers) {
    auto rid = fetch({{"url", api("/items/1")}});
    const std::string unknown = "Unknown request id " + std::to_string(rid);
    auto as_stranger = [&](const char* command) {
      return start_call(*http, app, command, {{"rid", rid}}, nullptr, s.window, s.document).get();
    };
    EXPECT_EQ(as_stranger("fetch_send").error(), unknown) << s.name;
    // Cancelling someone else's request answers as for an ended one, and cancels nothing.
    EXPECT_TRUE(as_stranger("fetch_cancel").ok) << s.name;
    EXPECT_TRUE(as_stranger("fetch_cancel_body").ok) << s.name;
    auto head = call(*http, app, "fetch_send", {{"rid", rid}});
    ASSERT_TRUE(head.ok) << s.name << ": " << head.error();
    EXPECT_EQ(as_stranger("fetch_read_body").error(), unknown) << s.name;
    auto report = start_call(*http, app, "fetch_body_read", {{"rid", rid}, {"read", 0}}, nullptr, s.window, s.document);
    EXPECT_EQ(report.get().error(), unknown) << s.name;
    EXPECT_EQ(read_whole_body(*http, app, rid), "mine") << s.name;
  }
}

TEST(HttpFacilityConfig, WithoutAUsableBaseUrlEveryRequestIsRefused) {
  FakeAppHandle app;
  for (const char* base : {"", "http://api.velmora.test/api/v1"}) {
    auto http = fw::make_http_plugin(facility_options(base));
    auto answer = call(*http, app, "fetch", {{"url", "http://api.velmora.test/api/v1/x"}});
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.error().find("http://api.velmora.test/api/v1/x"), std::string::npos) << answer.error();
  }
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST_F(HttpFacility, QueriesArriveAsTheCheckedUrlSerialisesThem) {
  start([](const ReceivedRequest&) { return ScriptedResponse{200, "OK", {}, "{}"}; });
  struct Case {
    std::string query;
    std::string target;
  };
  const Case cases[] = {
      {"?q=a b&x='1'", "?q=a%20b&x=%271%27"},
      {"?search=caf%C3%A9&tags=a,b;c", "?search=caf%C3%A9&tags=a,b;c"},
      {"?filter={\"a\":1}|x^y", "?filter={%22a%22:1}|x^y"},
      {"?offset=100&limit=100", "?offset=100&limit=100"},
  };
  for (const auto& c : cases) {
    auto rid = fetch({{"url", api("/projects") + c.query}});
    auto head = call(*http, app, "fetch_send", {{"rid", rid}});
    EXPECT_TRUE(head.ok) << c.query << ": " << head.error();
    if (head.ok) read_whole_body(*http, app, rid);
  }
  auto seen = server->received();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(seen[i].target, "/api/v1/projects" + cases[i].target);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST_F(HttpFacility, ConcurrentRequestsEachGetTheirOwnAnswer) {
  start([](const ReceivedRequest& r) {
    return ScriptedResponse{200, "OK", {{"Content-Type", "text/plain"}}, "answer to " + r.target};
  });
  constexpr int kRequests = 24;
  std::vector<std::uint64_t> rids;
  for (int i = 0; i < kRequests; ++i) rids.push_back(fetch({{"url", api("/items/" + std::to_string(i))}}));
  std::vector<PendingCall> heads;
  for (auto rid : rids) heads.push_back(start_call(*http, app, "fetch_send", {{"rid", rid}}));
  for (int i = 0; i < kRequests; ++i) {
    auto head = heads[i].get();
    ASSERT_TRUE(head.ok) << head.error();
    EXPECT_EQ(head.value["rid"], rids[i]);
    EXPECT_EQ(read_whole_body(*http, app, rids[i]), "answer to /api/v1/items/" + std::to_string(i));
  }
  EXPECT_EQ(server->received().size(), static_cast<std::size_t>(kRequests));
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// The program's own pools behind the fake, as the running shell has them.
class PooledAppHandle : public FakeAppHandle {
 public:
  void spawn(std::function<void()> fn) override { executor_.spawn(std::move(fn)); }
  void spawn_blocking(std::function<void()> fn) override { executor_.spawn_blocking(std::move(fn)); }

 private:
  fw::Executor executor_;
};

TEST(HttpFacilityStarvation, HungServersHoldUpNeitherNewRequestsNorOtherWork) {
  LoopbackHttpServer server([](const ReceivedRequest& r) {
    if (r.target.starts_with("/api/v1/hang")) return ScriptedResponse::hanging();
    return ScriptedResponse{200, "OK", {}, "fine"};
  });
  PooledAppHandle app;
  fw::HttpPluginOptions options;
  options.api_base_url = server.origin() + "/api/v1";
  auto http = fw::make_http_plugin(options);
  auto fetch = [&](const std::string& path) {
    auto answer = call(*http, app, "fetch", {{"url", server.origin() + "/api/v1" + path}});
    EXPECT_TRUE(answer.ok) << answer.error();
    return answer.ok ? answer.value.get<std::uint64_t>() : 0;
  };
  std::vector<PendingCall> hung;
  for (int i = 0; i < 70; ++i)
    hung.push_back(start_call(*http, app, "fetch_send", {{"rid", fetch("/hang/" + std::to_string(i))}}));

  auto rid = fetch("/ok");
  auto head = start_call(*http, app, "fetch_send", {{"rid", rid}}).get(5s);
  ASSERT_TRUE(head.ok) << head.error();
  EXPECT_EQ(head.value["status"], 200);
  EXPECT_EQ(read_whole_body(*http, app, rid), "fine");
  // A command's blocking work (such as opening the mail app) still gets a thread.
  std::promise<void> ran;
  app.spawn_blocking([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(5s), std::future_status::ready);
  for (auto& pending : hung) EXPECT_FALSE(pending.ready());
  http->on_exit(app);  // aborts the hung transfers
  for (auto& pending : hung) EXPECT_FALSE(pending.get(5s).ok);
}

TEST(HttpFacilityStarvation, WithoutALimitOfItsOwnAHungRequestFailsAfterTheDefaultOne) {
  LoopbackHttpServer server([](const ReceivedRequest&) { return ScriptedResponse::hanging(); });
  FakeAppHandle app;
  fw::HttpPluginOptions options;
  options.api_base_url = server.origin() + "/api/v1";
  options.default_idle_timeout = 1000ms;
  auto http = fw::make_http_plugin(options);
  auto started = std::chrono::steady_clock::now();
  auto rid = call(*http, app, "fetch", {{"url", server.origin() + "/api/v1/x"}}).value.get<std::uint64_t>();
  auto head = call(*http, app, "fetch_send", {{"rid", rid}});
  EXPECT_FALSE(head.ok);
  EXPECT_NE(head.error().find("timed out"), std::string::npos) << head.error();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

  // A limit the page sets replaces the default one.
  options.default_idle_timeout = 60000ms;
  http = fw::make_http_plugin(options);
  started = std::chrono::steady_clock::now();
  rid = call(*http, app, "fetch", {{"url", server.origin() + "/api/v1/x"}, {"timeoutMs", 300}})
            .value.get<std::uint64_t>();
  head = call(*http, app, "fetch_send", {{"rid", rid}});
  EXPECT_NE(head.error().find("timed out"), std::string::npos) << head.error();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

}  // namespace
}  // namespace velmora::testing
