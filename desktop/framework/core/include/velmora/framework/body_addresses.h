#pragma once
// One-time addresses on the embedded origin through which a page moves the raw
// bytes of an HTTP facility body: it reads a response body from one with
// "GET", and sends a request body to one with "POST". Bytes never pass through
// a script message as base64 inside JSON.
//
// An address is "<origin>/__velmora/body/<id>", the id being 128 random bits in
// hexadecimal. It can be claimed once, within a short life, and only by the top
// frame of the document that asked for it (same window, no navigation since).
// Any other claim finds nothing, and the address is spent all the same.
// The file facility gives out the same kind of address for writing a file
// the user chose.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/framework/http_client.h"

namespace velmora::fw {

inline constexpr const char* kBodyAddressPath = "/__velmora/body/";
// The header through which the top frame's bridge proves that it made a claim.
inline constexpr const char* kBodyClaimHeader = "X-Velmora-Bridge";
// The property through which the shell's web-process extension gives the top
// frame's bridge its carrier of whole bodies (see sealed_body.h); the bridge
// takes it away before any page script runs.
inline constexpr const char* kBodyCarrierName = "__VELMORA_BODY_CARRIER__";

enum class BodyDirection { Download, Upload };

// The document an address belongs to: a window and its page load.
struct BodyAddressOwner {
  std::string window_label;
  std::uint64_t document = 0;
};

// Whether `requester` is the very document `owner` names: the same window, and
// no page load since. What one page was given is no other page's.
inline bool is_owner(const BodyAddressOwner& owner, const BodyAddressOwner& requester) {
  return requester.window_label == owner.window_label && requester.document == owner.document;
}

// What the scheme handler knows about one request for an address.
struct BodyClaim {
  std::string id;
  BodyDirection direction = BodyDirection::Download;
  BodyAddressOwner requester;  // window and current page load of the requesting web view
  bool top_frame = false;      // the request carried the top frame's bridge key
};

// What an address leads to. `abandon` runs when it is never claimed (it
// expired, or a claim was refused): the transfer behind it is dropped.
class BodyEndpoint {
 public:
  virtual ~BodyEndpoint() = default;
  virtual void abandon() = 0;
};

class BodyAddressRegistry {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kDefaultLifetime{30};

  explicit BodyAddressRegistry(
      std::chrono::milliseconds lifetime = kDefaultLifetime,
      Clock clock = [] { return std::chrono::steady_clock::now(); });

  // A fresh id for `endpoint`; throws std::runtime_error without randomness.
  std::string issue(BodyDirection direction, BodyAddressOwner owner, std::shared_ptr<BodyEndpoint> endpoint);

  // The endpoint, once, for a claim that fits the address; nothing otherwise.
  // A known id is spent by any claim, fitting or not.
  std::shared_ptr<BodyEndpoint> claim(const BodyClaim& claim);

  // Drops every address older than its life; answers how many went.
  std::size_t sweep();
  std::size_t size() const;
  // Drops everything (the program ends).
  void clear();

 private:
  struct Entry {
    BodyDirection direction;
    BodyAddressOwner owner;
    std::chrono::steady_clock::time_point expires;
    std::shared_ptr<BodyEndpoint> endpoint;
  };
  std::vector<std::shared_ptr<BodyEndpoint>> take_expired_locked();

  const std::chrono::milliseconds lifetime_;
  const Clock clock_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// One piece of a response body read raw.
struct RawBodyPiece {
  std::string bytes;
  bool done = false;                 // nothing follows
  std::optional<std::string> error;  // the body failed or was cancelled; nothing follows
};

// A response body streamed to a page through its address.
class RawBodySource {
 public:
  virtual ~RawBodySource() = default;
  // `deliver` runs once, on any thread, with the next piece (whatever is
  // buffered, or the next bytes to arrive).
  virtual void read(std::function<void(RawBodyPiece)> deliver) = 0;
  // The page stopped reading: the transfer is dropped.
  virtual void cancel() = 0;
};

// Where a request body sent to an address goes; the request starts with it.
class RequestBodySink {
 public:
  virtual ~RequestBodySink() = default;
  virtual void deliver(std::string body) = 0;
  // The body as bytes held elsewhere (a sealed memory file the page handed
  // over), which the sink may keep and read in place rather than copy.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the interface's signature; an override keeps the bytes.
  virtual void deliver_shared(SharedBytes body) { deliver(std::string(body.bytes)); }
  // The body could not be received: the request fails.
  virtual void fail(const std::string& why) = 0;
};

// What became of a body that arrived whole at a file's address.
struct FileWriteEnd {
  std::optional<std::string> error;  // nothing is kept, and the file is as it was
  std::string next_address;          // the file awaits more bytes there; empty once it is whole
};

// Where a request body sent to an address is written as it arrives (a file the
// user chose), so that only one piece of it is ever held. A file whose length
// was announced may come in several bodies, each sent to the one-time address
// the previous one's end gave out; it is kept only once every byte is in.
class RequestBodyWriter {
 public:
  virtual ~RequestBodyWriter() = default;
  // The next bytes; an error text stops the body and nothing is kept.
  virtual std::optional<std::string> write(std::string_view bytes) = 0;
  // Every byte of this body arrived: the file is kept, or awaits the rest at
  // a new address; an error text when it could not go on.
  virtual FileWriteEnd finish() = 0;
  // The body could not be received: nothing is kept.
  virtual void fail() = 0;
};

// What the embedded origin's scheme asks of the facility that issued the addresses.
class BodyAddressServer {
 public:
  virtual ~BodyAddressServer() = default;
  // Null: answer 404 and nothing else.
  virtual std::shared_ptr<RawBodySource> claim_download(const BodyClaim& claim) = 0;
  virtual std::shared_ptr<RequestBodySink> claim_upload(const BodyClaim& claim) = 0;
};

// What the embedded origin's scheme asks of the facility that gives out
// addresses for writing a file (a "POST" to one; claims as for uploads).
class FileWriteAddressServer {
 public:
  virtual ~FileWriteAddressServer() = default;
  // Null: answer 404 and nothing else.
  virtual std::shared_ptr<RequestBodyWriter> claim_file_write(const BodyClaim& claim) = 0;
};

// The id of a request path "<kBodyAddressPath><id>", or nothing when the path is
// not a well-formed body address.
std::optional<std::string> body_address_id(const std::string& path);

}  // namespace velmora::fw
