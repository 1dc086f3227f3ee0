/*
 * Buffers a response body between the transfer that produces it and the page that reads it, and
 * keeps requests by rid. on_head, on_data and finish feed a request; await_head, read_body and
 * read_raw take from it. Either side may come first: head waiters and one pending read are stored
 * until they can be answered. State changes happen under the mutex, while callbacks run after it
 * is released, so they can call back in. has_room holds the transfer when the buffer fills, and
 * reads that drain it call the resume function.
 */
#include "velmora/framework/fetch_registry.h"

#include <algorithm>
#include <limits>

#include "velmora/framework/byte_base64.h"

namespace velmora::fw {

namespace {
// Body bytes kept per buffer piece, and handed to the page per read at most.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::size_t kMaxReadBytes = 8 << 20;
}  // namespace

Json response_head_json(const HttpResponseHead& head, std::uint64_t rid) {
  Json headers = Json::array();
  // An array of pairs, not an object, keeps repeated header names and their order.
  for (const auto& [name, value] : head.headers) headers.push_back(Json::array({name, value}));
  return Json{{"status", head.status},
              {"statusText", head.status_text},
              {"url", head.url},
              {"headers", std::move(headers)},
              {"rid", rid}};
}

void FetchRequest::on_head(HttpResponseHead head) {
  std::vector<Resolver> waiters;
  // Built before the head is moved into head_ below.
  Json answer = response_head_json(head, rid_);
  {
    std::lock_guard lock(mutex_);
    head_ = std::move(head);
    waiters.swap(head_waiters_);
  }
  for (auto& w : waiters) w.resolve(answer);
}

bool FetchRequest::on_data(std::string_view bytes) {
  ReadyRead ready;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    // Bytes are not split across pieces, so one can pass 1 MiB: 1,000,000 bytes held plus 100,000
    // arriving make a piece of 1,100,000.
    if (chunks_.empty() || chunks_.back().size() >= kPieceBytes) {
      chunks_.emplace_back();
      chunks_.back().reserve(std::max(kPieceBytes, bytes.size()));
    }
    chunks_.back().append(bytes);
    buffered_ += bytes.size();
    // A waiting JSON read is answered with whatever just came; a raw one also needs credit.
    if (pending_read_ && (!pending_read_->raw || raw_ready_locked())) {
      if (pending_read_->raw) ready.piece = take_raw_locked();
      else ready.answer = take_chunk_locked(ready.done);
      ready.reader.swap(pending_read_);
    }
  }
  settle(std::move(ready));
  return true;
}

bool FetchRequest::has_room() {
  std::lock_guard lock(mutex_);
  // Two thresholds keep the transfer from stopping and starting at each read. With a bound of 100
  // the buffer becomes full at 100, still counts as full at 51 and has room again at 50.
  full_ = buffered_ >= (full_ ? kBufferBound / 2 + 1 : kBufferBound);
  return !full_;
}

void FetchRequest::set_resume(std::function<void()> resume) {
  std::lock_guard lock(mutex_);
  resume_ = std::move(resume);
}

std::function<void()> FetchRequest::resume_if_room_locked() const {
  // Uses the same lower threshold as has_room but leaves full_ set, so several reads may each call
  // resume until has_room is asked again.
  return full_ && buffered_ <= kBufferBound / 2 ? resume_ : nullptr;
}

// Must be called without the mutex held, as it runs the reader's callbacks. An empty reader means
// there was nothing to answer.
void FetchRequest::settle(ReadyRead ready) {
  if (!ready.reader) return;
  PendingRead& reader = *ready.reader;
  if (reader.raw) {
    // Read before the piece is moved away. A raw reader gets its last piece first and drained runs
    // after it.
    bool done = ready.piece.done;
    reader.raw(std::move(ready.piece));
    if (done && reader.drained) reader.drained();
    return;
  }
  // Out of the registry before the caller hears "done", so that it never finds the request again.
  if (ready.done && reader.drained) reader.drained();
  reader.resolver.resolve(std::move(ready.answer));
}

void FetchRequest::finish(std::optional<std::string> error) {
  std::vector<Resolver> waiters;
  ReadyRead ready;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    error_ = std::move(error);
    waiters.swap(head_waiters_);
    // A raw read with bytes buffered but no credit stays pending even now; report_read answers it
    // later.
    if (pending_read_ && (!pending_read_->raw || raw_ready_locked())) {
      ready.reader.swap(pending_read_);
      if (ready.reader->raw) ready.piece = take_raw_locked();
      else if (!error_ || buffered_ > 0) ready.answer = take_chunk_locked(ready.done);
    }
  }
  // Without a head nothing was answered: the request failed.
  for (auto& w : waiters) w.reject(error_ ? *error_ : "Request failed");
  // The answer is still null just when the request failed with nothing buffered, so the read is
  // rejected with the error.
  if (ready.reader && !ready.reader->raw && ready.answer.is_null()) {
    ready.reader->resolver.reject(*error_);
    return;
  }
  settle(std::move(ready));
}

void FetchRequest::await_head(Resolver resolver) {
  std::optional<Json> answer;
  std::optional<std::string> failure;
  {
    std::lock_guard lock(mutex_);
    // A head that has arrived is answered even if the request has since failed or been cancelled.
    if (head_) {
      answer = response_head_json(*head_, rid_);
    } else if (finished_ || cancelled_) {
      failure = error_ ? *error_ : std::string("Request cancelled");
    } else {
      head_waiters_.push_back(std::move(resolver));
      return;
    }
  }
  if (answer) resolver.resolve(std::move(*answer));
  else resolver.reject(*failure);
}

Json FetchRequest::take_chunk_locked(bool& done) {
  std::string bytes;
  // A lone piece is moved out without copying. So is a first piece of 8 MiB or more, which goes
  // out whole: the joining loop below could not take one above the limit and would make no
  // progress.
  if (chunks_.size() == 1 || (!chunks_.empty() && chunks_.front().size() >= kMaxReadBytes)) {
    bytes = std::move(chunks_.front());
    chunks_.pop_front();
  } else {
    std::size_t total = 0;
    // Adds up what the next loop will join, so the string is allocated once. Of three pieces of 3
    // MiB, two are joined and the third waits.
    for (auto it = chunks_.begin(); it != chunks_.end() && total + it->size() <= kMaxReadBytes; ++it)
      total += it->size();
    bytes.reserve(total);
    while (!chunks_.empty() && bytes.size() + chunks_.front().size() <= kMaxReadBytes) {
      bytes += chunks_.front();
      chunks_.pop_front();
    }
  }
  buffered_ -= bytes.size();
  // A body that failed half-way is not complete: the failure is the last answer.
  done = finished_ && !error_ && chunks_.empty();
  // Built member by member: an initializer list would copy the (large) text.
  Json answer = Json::object();
  answer["data"] = base64_encode(bytes);
  answer["done"] = done;
  return answer;
}

// How many more raw bytes may go out. There is no limit until report_read is first called; after
// that, bytes given may run ahead of bytes read by kPaceWindow. With a window of 100, 40 read and
// 120 given, 20 are left.
std::uint64_t FetchRequest::raw_credit_locked() const {
  if (!paced_) return std::numeric_limits<std::uint64_t>::max();
  std::uint64_t limit = page_read_ + kPaceWindow;
  // Compared before subtracting, because the unsigned difference would wrap around.
  return limit > raw_given_ ? limit - raw_given_ : 0;
}

bool FetchRequest::raw_ready_locked() const {
  // The end of the body carries no bytes, so it needs no credit.
  if (chunks_.empty()) return finished_;
  return raw_credit_locked() > 0;
}

// Callers check raw_ready_locked first. A first piece larger than the credit is cut, and its rest
// stays at the front.
RawBodyPiece FetchRequest::take_raw_locked() {
  RawBodyPiece piece;
  std::uint64_t credit = raw_credit_locked();
  if (!chunks_.empty() && credit > 0) {
    if (chunks_.front().size() <= credit) {
      piece.bytes = std::move(chunks_.front());
      chunks_.pop_front();
    } else {
      piece.bytes = chunks_.front().substr(0, credit);
      chunks_.front().erase(0, credit);
    }
    buffered_ -= piece.bytes.size();
    raw_given_ += piece.bytes.size();
  }
  // A failure is told in a piece of its own, once the buffered bytes have gone out; a successful
  // end can come with the last bytes.
  if (piece.bytes.empty() && finished_ && error_) piece.error = *error_;
  piece.done = finished_ && !error_ && chunks_.empty();
  return piece;
}

void FetchRequest::read_raw(std::function<void(RawBodyPiece)> deliver, std::function<void()> drained) {
  RawBodyPiece piece;
  std::function<void()> resume;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) {
      piece.error = "Request cancelled";
    } else if (raw_ready_locked()) {
      piece = take_raw_locked();
      resume = resume_if_room_locked();
    } else if (pending_read_) {
      piece.error = "A read of this response body is already pending";
    } else {
      // Raw reads are answered through deliver, so the resolver here is a placeholder that does
      // nothing.
      pending_read_ = PendingRead{Resolver([](bool, const Json&) {}), std::move(drained), std::move(deliver)};
      return;
    }
  }
  if (resume) resume();
  bool done = piece.done;
  deliver(std::move(piece));
  if (done && drained) drained();
}

void FetchRequest::read_body(Resolver resolver, std::function<void()> drained) {
  Json answer;
  bool done = false;
  std::optional<std::string> failure;
  std::function<void()> resume;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) {
      // Cancelling wins over everything else. Otherwise buffered bytes are handed out before an
      // error or the end is reported.
      failure = "Request cancelled";
    } else if (!chunks_.empty()) {
      answer = take_chunk_locked(done);
      resume = resume_if_room_locked();
    } else if (finished_ && error_) {
      failure = *error_;
    } else if (finished_) {
      done = true;
      answer = Json{{"data", ""}, {"done", true}};
    } else if (pending_read_) {
      failure = "A read of this response body is already pending";
    } else {
      pending_read_ = PendingRead{std::move(resolver), std::move(drained), nullptr};
      return;
    }
  }
  if (resume) resume();
  if (failure) {
    resolver.reject(*failure);
    return;
  }
  if (done && drained) drained();
  resolver.resolve(std::move(answer));
}

void FetchRequest::report_read(std::uint64_t read) {
  ReadyRead ready;
  std::function<void()> resume;
  {
    std::lock_guard lock(mutex_);
    paced_ = true;
    // The count neither falls nor passes what was given. With 300 read and 500 given, a report of
    // 900 counts as 500 and one of 200 leaves 300.
    page_read_ = std::max(page_read_, std::min(read, raw_given_));
    // The new credit may be what a pending raw read was waiting for.
    if (pending_read_ && pending_read_->raw && raw_ready_locked()) {
      ready.piece = take_raw_locked();
      ready.reader.swap(pending_read_);
      resume = resume_if_room_locked();
    }
  }
  if (resume) resume();
  settle(std::move(ready));
}

void FetchRequest::cancel() {
  cancelled_ = true;
  std::vector<Resolver> waiters;
  std::optional<PendingRead> reader;
  {
    std::lock_guard lock(mutex_);
    waiters.swap(head_waiters_);
    // Taking the reader out under the lock means a finish or on_data running at the same time
    // cannot answer it twice. Its drained callback is not called, so whoever cancels must also
    // take the request out of the registry.
    reader.swap(pending_read_);
    chunks_.clear();
    buffered_ = 0;
  }
  for (auto& w : waiters) w.reject("Request cancelled");
  if (!reader) return;
  if (reader->raw) reader->raw(RawBodyPiece{{}, false, std::string("Request cancelled")});
  else reader->resolver.reject("Request cancelled");
}

std::size_t FetchRequest::buffered_bytes() const {
  std::lock_guard lock(mutex_);
  return buffered_;
}

std::shared_ptr<FetchRequest> FetchRegistry::create(BodyAddressOwner owner) {
  std::lock_guard lock(mutex_);
  auto request = std::make_shared<FetchRequest>(next_rid_++, std::move(owner));
  requests_[request->rid()] = request;
  return request;
}

std::shared_ptr<FetchRequest> FetchRegistry::find(std::uint64_t rid, const BodyAddressOwner& requester) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(rid);
  // An unknown rid and a request of another owner get the same answer.
  if (it == requests_.end() || !is_owner(it->second->owner(), requester)) return nullptr;
  return it->second;
}

std::shared_ptr<FetchRequest> FetchRegistry::take(std::uint64_t rid, const BodyAddressOwner& requester) {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(rid);
  if (it == requests_.end() || !is_owner(it->second->owner(), requester)) return nullptr;
  auto request = std::move(it->second);
  requests_.erase(it);
  return request;
}

// Compares no owner, so the caller must already know that it may have this request.
std::shared_ptr<FetchRequest> FetchRegistry::take(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(rid);
  if (it == requests_.end()) return nullptr;
  auto request = std::move(it->second);
  requests_.erase(it);
  return request;
}

// The requests come back without being cancelled; the caller can do that outside the registry's
// lock.
std::vector<std::shared_ptr<FetchRequest>> FetchRegistry::take_all() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<FetchRequest>> all;
  for (auto& [rid, request] : requests_) all.push_back(std::move(request));
  requests_.clear();
  return all;
}

std::size_t FetchRegistry::size() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

}  // namespace velmora::fw
