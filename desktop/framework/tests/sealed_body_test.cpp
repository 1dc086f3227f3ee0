// Bodies handed whole between the shell and a page's web process: sealed
// memory files, and the claims made for them.
#include "velmora/framework/sealed_body.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

#include "loopback_http_server.h"
#include "plugin_call.h"
#include "support/fake_app_handle.h"
#include "support/test_bytes.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::testing {
namespace {

using fw::Json;
using namespace std::chrono_literals;

// The bytes of a sealed memory file, read through its read-only mapping.
fw::Result<std::string> content_of(int fd, std::size_t limit = fw::kSealedBodyLimit) {
  // Copies the bytes out, since the mapping ends with this function and a view into it would
  // dangle.
  auto mapped = fw::map_sealed_body(fd, limit);
  if (!mapped) return fw::make_error(mapped.error());
  return std::string(mapped->bytes);
}

// Writes the body in two appends, cut at a third of its length, so that joining pieces is part of
// each use: ten bytes go in as 3 and 7, one byte as 0 and 1, and an empty body as two empty
// appends. If sealing fails, the caller gets an invalid descriptor.
fw::OwnedFd sealed(const std::string& bytes) {
  auto writer = fw::SealedBodyWriter::create();
  EXPECT_TRUE(writer) << writer.error();
  EXPECT_TRUE(writer->append(std::string_view(bytes).substr(0, bytes.size() / 3)));
  EXPECT_TRUE(writer->append(std::string_view(bytes).substr(bytes.size() / 3)));
  auto fd = writer->seal();
  EXPECT_TRUE(fd) << fd.error();
  return fd ? std::move(*fd) : fw::OwnedFd();
}

TEST(SealedBodies, ABodyGoesThroughASealedMemoryFileByteForByte) {
  // The 17 extra bytes put the end of the body inside a memory page, so a length rounded to whole
  // pages would show up in the comparison.
  const std::string body = all_byte_values(3 * 1024 * 1024 + 17);
  fw::OwnedFd fd = sealed(body);
  ASSERT_TRUE(fd.valid());
  // Nobody can change, grow or shrink it any more, nor lift the seals.
  int seals = fcntl(fd.get(), F_GET_SEALS);
  EXPECT_EQ(seals & (F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL),
            F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  // The flags above say what is sealed; these three calls check that the kernel acts on them, for
  // shrinking, for writing in place and for a writable shared mapping.
  EXPECT_NE(ftruncate(fd.get(), 10), 0);
  EXPECT_LT(pwrite(fd.get(), "x", 1, 0), 0);
  EXPECT_EQ(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0), MAP_FAILED);

  auto mapped = fw::map_sealed_body(fd.get());
  ASSERT_TRUE(mapped) << mapped.error();
  // The mapping keeps the bytes once the descriptor is gone.
  fd = fw::OwnedFd();
  EXPECT_TRUE(mapped->bytes == body);
  // The temporary descriptor lives until the end of the full expression, so it is still open while
  // content_of maps it. The empty body needs a check of its own because mmap refuses a length of
  // zero.
  auto empty = content_of(sealed("").get());
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(*empty, "");
}

TEST(SealedBodies, AFileThatIsNotSealedOrTooLongIsRefused) {
  struct Case {
    const char* name;
    int seals;  // added before the read; -1: a file that cannot be sealed at all
  };
  // Each row lacks at least one of the seals against shrinking, growing and writing. Without the
  // first, a sender could cut the file and make a read through the mapping raise SIGBUS; without
  // the last, the bytes could change while they are being used.
  const Case cases[] = {
      {"no seals", 0},
      {"only against shrinking", F_SEAL_SHRINK},
      {"still writable", F_SEAL_SHRINK | F_SEAL_GROW},
      {"still resizable", F_SEAL_WRITE},
      {"without sealing support", -1},
  };
  for (const auto& c : cases) {
    // Without MFD_ALLOW_SEALING the kernel creates the file with F_SEAL_SEAL already set, so no
    // other seal can ever be added to it.
    fw::OwnedFd fd(memfd_create("test", MFD_CLOEXEC | (c.seals >= 0 ? MFD_ALLOW_SEALING : 0)));
    ASSERT_TRUE(fd.valid());
    ASSERT_EQ(write(fd.get(), "bytes", 5), 5);
    // Skips both the row with no seals and the row marked -1, where adding a seal would fail.
    if (c.seals > 0) {
      ASSERT_EQ(fcntl(fd.get(), F_ADD_SEALS, c.seals), 0) << c.name;
    }
    EXPECT_FALSE(fw::map_sealed_body(fd.get())) << c.name;
  }
  // The limit is inclusive: ten bytes are refused at 9 and accepted at 10.
  fw::OwnedFd fd = sealed("0123456789");
  EXPECT_FALSE(fw::map_sealed_body(fd.get(), 9));
  EXPECT_EQ(content_of(fd.get(), 10).value(), "0123456789");

  // The writer's limit applies to the sum of the appends and not to each one: 5 bytes fit into 8,
  // and 4 more would make 9.
  auto writer = fw::SealedBodyWriter::create(8);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->append("12345"));
  EXPECT_FALSE(writer->append("6789"));
}

// A response body that arrives in pieces, some at once and some later from another thread.
class ScriptedSource : public fw::RawBodySource {
 public:
  explicit ScriptedSource(std::vector<fw::RawBodyPiece> pieces) : pieces_(std::move(pieces)) {}
  void read(std::function<void(fw::RawBodyPiece)> deliver) override {
    // at() throws when the collector reads past the script, so a read after the final piece does
    // not go unnoticed.
    fw::RawBodyPiece piece = pieces_.at(next_++);
    // next_ has already moved on, so the first, third and fifth reads deliver before read returns,
    // and the second and fourth deliver from a new thread. The collector therefore has to cope
    // with a callback inside its own read call as well as with one from elsewhere.
    if (next_ % 2) return deliver(std::move(piece));
    // Captures copies, because read returns before the thread runs and its locals are gone by
    // then.
    threads_.emplace_back([deliver, piece] { deliver(piece); });
  }
  void cancel() override { ++cancelled; }
  ~ScriptedSource() override {
    // The collector may let go of the source last on a thread of its own.
    for (auto& t : threads_) {
      // A thread cannot join itself: join would throw, and in a destructor that ends the program.
      // This happens when the last reference to the source is dropped inside deliver on one of
      // these threads.
      if (t.get_id() == std::this_thread::get_id()) t.detach();
      else t.join();
    }
  }
  int cancelled = 0;

 private:
  std::vector<fw::RawBodyPiece> pieces_;
  std::size_t next_ = 0;
  std::vector<std::thread> threads_;
};

// Turns the callback of collect_sealed_body into a return value. The promise and the future are
// local, and the callback refers to the promise, so the function may only return once the result
// is there.
fw::Result<fw::OwnedFd> collected(std::shared_ptr<fw::RawBodySource> source, std::size_t limit = fw::kSealedBodyLimit) {
  std::promise<fw::Result<fw::OwnedFd>> done;
  auto result = done.get_future();
  fw::collect_sealed_body(
      std::move(source), [&](fw::Result<fw::OwnedFd> file) { done.set_value(std::move(file)); }, limit);
  EXPECT_EQ(result.wait_for(10s), std::future_status::ready);
  return result.get();
}

TEST(SealedBodies, AStreamedBodyIsCollectedWholeOrFailsWhole) {
  auto piece = [](std::string bytes, bool done = false) {
    return fw::RawBodyPiece{std::move(bytes), done, std::nullopt};
  };
  // The empty second piece must not be taken for the end; only the done flag ends the body. The
  // last piece carries both the flag and a byte, and that byte still belongs to the body.
  auto whole = std::make_shared<ScriptedSource>(std::vector<fw::RawBodyPiece>{
      piece("abc"), piece(""), piece("defg"), piece(all_byte_values(70000)), piece("z", true)});
  auto file = collected(whole);
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(content_of(file->get()).value(), "abcdefg" + all_byte_values(70000) + "z");

  // The third field of a piece is the error. The "abc" that came before it is given up, and the
  // caller gets the source's message unchanged instead of a short file.
  auto broken = std::make_shared<ScriptedSource>(
      std::vector<fw::RawBodyPiece>{piece("abc"), fw::RawBodyPiece{"", false, std::string("Connection reset")}});
  auto failed = collected(broken);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Connection reset");

  // Past the limit the transfer is dropped rather than held.
  auto endless =
      std::make_shared<ScriptedSource>(std::vector<fw::RawBodyPiece>{piece("12345"), piece("67890"), piece("x", true)});
  // The second piece brings the total to 10, past the limit of 8. The collector has to report a
  // failure and also cancel the source, exactly once, so that the transfer does not keep running.
  EXPECT_FALSE(collected(endless, 8));
  EXPECT_EQ(endless->cancelled, 1);
}

// carried_body_claim has no failure result: a bad key or an unknown window still yields a claim
// with the id, direction and requester filled in, and only top_frame tells them apart. Whoever
// receives a claim has to look at that flag.
TEST(SealedBodies, OnlyTheBridgeKeyOfAKnownWindowMakesATopFrameClaim) {
  const std::string& key = fw::bridge_key();
  struct Case {
    const char* name;
    std::string window;
    std::string presented;
    bool top_frame;
  };
  // The rows with a longer and a shorter key make sure that the whole key is compared, length
  // included, and not just a common prefix. The last row has the right key but an empty window
  // label, so the key alone is not enough.
  const Case cases[] = {
      {"the bridge's key", "main", key, true},
      {"no key", "main", "", false},
      {"a wrong key of the same length", "main", std::string(key.size(), '0'), false},
      {"the key with more after it", "main", key + "0", false},
      {"a prefix of the key", "main", key.substr(0, key.size() - 1), false},
      {"a web view that is no window of the shell", "", key, false},
  };
  for (const auto& c : cases) {
    fw::BodyClaim claim = fw::carried_body_claim("id", fw::BodyDirection::Upload, {c.window, 3}, c.presented);
    EXPECT_EQ(claim.top_frame, c.top_frame) << c.name;
    EXPECT_EQ(claim.id, "id");
    EXPECT_EQ(claim.direction, fw::BodyDirection::Upload);
    EXPECT_EQ(claim.requester.window_label, c.window);
    EXPECT_EQ(claim.requester.document, 3u);
  }
}

// The HTTP facility against a loopback server, with its body addresses, and
// the page that asks for them.
struct FacilityFixture {
  explicit FacilityFixture(LoopbackHttpServer::Handler handler) : server(std::move(handler)) {}

  std::string api(const std::string& path) const { return server.origin() + "/api/v1" + path; }

  // Member order matters here: the server is built first because the plugin's options need its
  // origin, and it is destroyed last.
  LoopbackHttpServer server;  // outlives the app's worker threads
  FakeAppHandle app;
  std::unique_ptr<fw::Plugin> http = fw::make_http_plugin(facility_options(server.origin() + "/api/v1"));
  // A second view of the object that http owns, not an owner itself. It is null if the plugin does
  // not offer body addresses, which is why the tests assert it before use.
  fw::BodyAddressServer* bodies = dynamic_cast<fw::BodyAddressServer*>(http.get());
  // The page that asks in these tests: window "main", document 0. A higher document number stands
  // for a later load in the same window.
  const fw::BodyAddressOwner page{"main", 0};
};

// The id of the body address an answer names.
std::string address_id(const CallAnswer& answer) {
  // Cuts off as many characters as kBodyAddressPath has, without comparing them, so the answer has
  // to name an address that begins with that path.
  return answer.value.value("bodyAddress", std::string()).substr(std::string(fw::kBodyAddressPath).size());
}

// The facility's download handed over whole: the claim is decided as for the
// address itself, once, and only for the page that asked for the body.
TEST(SealedBodies, AFacilityBodyIsHandedOverWholeOnceToItsOwnPageOnly) {
  const std::string download = all_byte_values(5 * 1024 * 1024 + 3);
  FacilityFixture f([&](const ReceivedRequest&) {
    return ScriptedResponse{200, "OK", {{"Content-Type", "application/octet-stream"}}, download};
  });
  ASSERT_NE(f.bodies, nullptr);
  // Runs a whole fetch and fetch_send for every call, because an address can be claimed only once
  // and each check needs a fresh one. With rawBody set, the answer names an address for the body.
  auto address_of_body = [&] {
    auto rid = call(*f.http, f.app, "fetch", {{"url", f.api("/files/1")}}).value.get<std::uint64_t>();
    auto head = call(*f.http, f.app, "fetch_send", {{"rid", rid}, {"rawBody", true}});
    EXPECT_TRUE(head.ok) << head.error();
    return address_id(head);
  };

  struct Stranger {
    const char* name;
    fw::BodyAddressOwner requester;
    std::string key;
  };
  // Each row is wrong in one respect only, the window, the document or the key, so each of the
  // three has to be checked on its own.
  const Stranger strangers[] = {
      {"another window", {"account", 0}, fw::bridge_key()},
      {"a later page load", {"main", 1}, fw::bridge_key()},
      {"a frame without the key", f.page, "guess"},
  };
  for (const auto& s : strangers) {
    std::string id = address_of_body();
    EXPECT_EQ(f.bodies->claim_download(fw::carried_body_claim(id, fw::BodyDirection::Download, s.requester, s.key)),
              nullptr)
        << s.name;
    // Spent by the refused claim.
    EXPECT_EQ(
        f.bodies->claim_download(fw::carried_body_claim(id, fw::BodyDirection::Download, f.page, fw::bridge_key())),
        nullptr)
        << s.name;
  }

  // A download address claimed in the upload direction is refused. The next step takes a new
  // address, so it does not rest on what this refusal did to the old one.
  std::string id = address_of_body();
  EXPECT_EQ(f.bodies->claim_upload(fw::carried_body_claim(id, fw::BodyDirection::Upload, f.page, fw::bridge_key())),
            nullptr);
  id = address_of_body();
  auto source =
      f.bodies->claim_download(fw::carried_body_claim(id, fw::BodyDirection::Download, f.page, fw::bridge_key()));
  ASSERT_NE(source, nullptr);
  auto file = collected(source);
  ASSERT_TRUE(file) << file.error();
  auto body = content_of(file->get());
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(body->size(), download.size());
  EXPECT_TRUE(*body == download);
  // The same claim that succeeded above is refused the second time, even though the page and key
  // are right.
  EXPECT_EQ(f.bodies->claim_download(fw::carried_body_claim(id, fw::BodyDirection::Download, f.page, fw::bridge_key())),
            nullptr);
  f.http->on_exit(f.app);
}

// The facility's upload handed over whole: the request goes out with the
// bytes of the mapped file, byte for byte, after the page's descriptor is gone.
TEST(SealedBodies, AnUploadHandedOverAsASealedFileReachesTheServerByteForByte) {
  // The handler runs on the server's side while the test reads the list, so both take the mutex.
  // The two are declared before the fixture because the handler refers to them for as long as the
  // server lives.
  std::mutex mutex;
  std::vector<ReceivedRequest> received;
  FacilityFixture f([&](const ReceivedRequest& request) {
    std::lock_guard lock(mutex);
    received.push_back(request);
    return ScriptedResponse{200, "OK", {{"Content-Type", "text/plain"}}, std::to_string(request.body.size())};
  });
  ASSERT_NE(f.bodies, nullptr);

  struct Case {
    const char* name;
    std::string body;
  };
  const Case cases[] = {
      {"megabytes", all_byte_values(3 * 1024 * 1024 + 5)},
      {"one byte", "x"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    // A null body together with bodyAddress makes fetch answer with an address; the body is
    // delivered there before fetch_send asks for the response.
    Json args{{"method", "PUT"},
              {"url", f.api("/files/1")},
              {"headers", Json::array({Json::array({"content-type", "application/octet-stream"})})},
              {"body", nullptr},
              {"bodyAddress", true}};
    auto started = call(*f.http, f.app, "fetch", args);
    ASSERT_TRUE(started.ok) << started.error();
    std::string id = address_id(started);
    auto sink = f.bodies->claim_upload(fw::carried_body_claim(id, fw::BodyDirection::Upload, f.page, fw::bridge_key()));
    ASSERT_NE(sink, nullptr) << c.name;
    {
      // The inner block closes the descriptor before the request is sent, so from then on the
      // bytes can come only from the mapping that was moved into the sink.
      fw::OwnedFd fd = sealed(c.body);
      auto mapped = fw::map_sealed_body(fd.get());
      ASSERT_TRUE(mapped) << mapped.error();
      sink->deliver_shared(std::move(*mapped));
    }
    sink.reset();
    auto head = call(*f.http, f.app, "fetch_send", {{"rid", started.value["rid"]}});
    ASSERT_TRUE(head.ok) << c.name << ": " << head.error();
    EXPECT_EQ(head.value["status"], 200) << c.name;
    // Taken only after fetch_send has answered: the handler needs the same mutex to record the
    // request, so holding it earlier would block the reply.
    std::lock_guard lock(mutex);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().method, "PUT") << c.name;
    // The server must see the exact length, including "0" for the empty body, so an empty upload
    // still counts as a body with a known size.
    EXPECT_EQ(received.back().header("content-length"), std::to_string(c.body.size())) << c.name;
    EXPECT_TRUE(received.back().body == c.body) << c.name;
  }
  f.http->on_exit(f.app);
}

}  // namespace
}  // namespace velmora::testing
