#pragma once
// HTTP facility bodies handed whole between the shell and the web process of a
// page as sealed memory files: the file descriptor travels with a message, and
// once sealed neither side can change, grow or shrink the bytes the other reads.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "velmora/framework/body_addresses.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

// Bodies handed whole are held in memory on both sides: longer ones stream
// through their address instead.
inline constexpr std::size_t kSealedBodyLimit = std::size_t{256} << 20;

// A file descriptor, closed when dropped.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Writes a body into a fresh memory file, then seals it against every change.
class SealedBodyWriter {
 public:
  static Result<SealedBodyWriter> create(std::size_t limit = kSealedBodyLimit);

  // An error text when the bytes could not be written or pass the limit.
  Result<void> append(std::string_view bytes);
  // The file, sealed; nothing can be appended afterwards.
  Result<OwnedFd> seal();
  std::size_t size() const { return size_; }

 private:
  SealedBodyWriter(OwnedFd fd, std::size_t limit) : fd_(std::move(fd)), limit_(limit) {}
  OwnedFd fd_;
  std::size_t limit_;
  std::size_t size_ = 0;
};

// The whole content of a memory file that another process sealed, mapped
// read-only: the bytes are read in place for as long as the answer's owner is
// kept (the descriptor may be closed at once). Refused when the file is not
// sealed against writing and resizing (it could change, or shrink under the
// reader, while read), or when it is longer than `limit`.
Result<SharedBytes> map_sealed_body(int fd, std::size_t limit = kSealedBodyLimit);

// The claim of a message that asks for a body to be handed over whole, as the
// shell can tell: the window and page load of the web view it came from, and
// whether it presents the bridge key, which only the top frame's bridge holds.
BodyClaim carried_body_claim(std::string id, BodyDirection direction, BodyAddressOwner requester,
                             std::string_view presented_key);

// Reads a response body to its end into a sealed memory file. `done` runs once,
// on any thread, with the file or the failure; a body past `limit` fails and
// its transfer is dropped.
void collect_sealed_body(std::shared_ptr<RawBodySource> source, std::function<void(Result<OwnedFd>)> done,
                         std::size_t limit = kSealedBodyLimit);

}  // namespace velmora::fw
