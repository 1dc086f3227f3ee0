#pragma once
// The HTTP facility's requests in flight, by request id. A request is started
// by "fetch", answers its head to "fetch_send" and its body in pieces to
// "fetch_read_body"; it leaves the registry when its body was read to the end
// or when it is cancelled, which also aborts the transfer. A request belongs to
// the page that started it: no other window, and no later page load of the
// same one, finds it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "velmora/framework/body_addresses.h"
#include "velmora/framework/http_client.h"
#include "velmora/framework/invoke.h"

namespace velmora::fw {

class FetchRequest : public HttpTransferObserver, public BodyEndpoint {
 public:
  // Body bytes held for the page at most (give or take one network read) before the
  // transfer waits for the page to read; it goes on once half of them were read.
  static constexpr std::size_t kBufferBound = 16 << 20;
  // Body bytes a paced raw read hands out beyond what the page reported read.
  static constexpr std::size_t kPaceWindow = 16 << 20;

  FetchRequest(std::uint64_t rid, BodyAddressOwner owner) : rid_(rid), owner_(std::move(owner)) {}

  std::uint64_t rid() const { return rid_; }
  const BodyAddressOwner& owner() const { return owner_; }

  // Transfer side (the transfer engine's thread).
  void on_head(HttpResponseHead head) override;
  bool on_data(std::string_view bytes) override;
  bool cancelled() override { return cancelled_.load(); }
  bool has_room() override;
  void set_resume(std::function<void()> resume) override;
  void finish(std::optional<std::string> error);

  // Page side. Each answers its resolver now or when the transfer gets there.
  void await_head(Resolver resolver);
  // `drained` runs once, when the answer that ends the body ({"done": true}) is given.
  void read_body(Resolver resolver, std::function<void()> drained);
  // The same as raw bytes, for a body address: `deliver` runs once (on any
  // thread) with every piece buffered so far, or with the next one to arrive.
  void read_raw(std::function<void(RawBodyPiece)> deliver, std::function<void()> drained);
  // The page has read `read` bytes of the body read raw. The first report paces
  // the raw reads from then on: they hand out bytes only up to what was reported
  // plus kPaceWindow, so that what the page has not taken yet does not pile up
  // between the shell and the page. Later reports raise that limit and answer a
  // read that waits for it; a count beyond what was handed out counts as all of it.
  void report_read(std::uint64_t read);
  // Aborts the transfer and rejects whatever waits.
  void cancel();
  void abandon() override { cancel(); }

  std::size_t buffered_bytes() const;

 private:
  struct PendingRead {
    Resolver resolver;
    std::function<void()> drained;
    std::function<void(RawBodyPiece)> raw;  // set for a raw read
  };
  // Builds the answer of one read from what is buffered; needs the lock.
  Json take_chunk_locked(bool& done);
  RawBodyPiece take_raw_locked();
  // Whether a raw read can be answered now: bytes within the pace, or the end.
  bool raw_ready_locked() const;
  std::uint64_t raw_credit_locked() const;
  // Answers a pending read from the buffer once the transfer moved on; needs the lock.
  struct ReadyRead {
    std::optional<PendingRead> reader;
    Json answer;
    RawBodyPiece piece;
    bool done = false;
  };
  void settle(ReadyRead ready);

  const std::uint64_t rid_;
  const BodyAddressOwner owner_;
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  std::optional<HttpResponseHead> head_;
  bool finished_ = false;
  std::optional<std::string> error_;
  std::deque<std::string> chunks_;
  std::size_t buffered_ = 0;
  bool full_ = false;  // the bound was reached and not yet read down to half
  std::function<void()> resume_;
  // What wakes the transfer when a read brought a full buffer down to half; needs the lock.
  std::function<void()> resume_if_room_locked() const;
  std::vector<Resolver> head_waiters_;
  std::optional<PendingRead> pending_read_;
  bool paced_ = false;
  std::uint64_t raw_given_ = 0;  // bytes handed out by raw reads
  std::uint64_t page_read_ = 0;  // bytes the page reported read
};

class FetchRegistry {
 public:
  std::shared_ptr<FetchRequest> create(BodyAddressOwner owner);
  // The request `rid` when `requester` owns it; nothing otherwise, as for an unknown id.
  std::shared_ptr<FetchRequest> find(std::uint64_t rid, const BodyAddressOwner& requester) const;
  std::shared_ptr<FetchRequest> take(std::uint64_t rid, const BodyAddressOwner& requester);
  // The shell's own removal of a request whose body was read or dropped.
  std::shared_ptr<FetchRequest> take(std::uint64_t rid);
  void remove(std::uint64_t rid) { take(rid); }
  std::vector<std::shared_ptr<FetchRequest>> take_all();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, std::shared_ptr<FetchRequest>> requests_;
};

// Json form of a response head as the page receives it.
Json response_head_json(const HttpResponseHead& head, std::uint64_t rid);

}  // namespace velmora::fw
