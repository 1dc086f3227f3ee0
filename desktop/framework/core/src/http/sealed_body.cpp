/*
 * Passes whole bodies around as memory files that can no longer change. collect_sealed_body reads
 * a RawBodySource piece by piece through a Collector into a SealedBodyWriter, which seals the file
 * at the end and gives up its descriptor. On the receiving side, map_sealed_body checks the seals
 * and maps the file for reading. carried_body_claim stands apart and records who asks for a body
 * and whether they presented the bridge key.
 */
#include "velmora/framework/sealed_body.h"

#include "velmora/framework/command_bridge.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <cerrno>
#include <cstring>

namespace velmora::fw {

namespace {
// With these seals the size and the bytes are fixed. A file that shrank under a mapping would
// crash its reader with SIGBUS.
constexpr int kRequiredSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// Reads errno, so it has to run right after the call that failed.
std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Reads one piece after another into `writer` until the body ends.
struct Collector : std::enable_shared_from_this<Collector> {
  std::shared_ptr<RawBodySource> source;
  SealedBodyWriter writer;
  std::function<void(Result<OwnedFd>)> done;

  Collector(std::shared_ptr<RawBodySource> s, SealedBodyWriter w, std::function<void(Result<OwnedFd>)> d)
      : source(std::move(s)), writer(std::move(w)), done(std::move(d)) {}

  void next() {
    // The callback holds the Collector through `self`. Nothing else does once collect_sealed_body
    // has returned, so the pending read keeps it alive.
    source->read([self = shared_from_this()](RawBodyPiece piece) { self->take(std::move(piece)); });
  }

  void take(RawBodyPiece piece) {
    if (piece.error) return done(make_error(*piece.error));
    // Bytes are stored before `done` is looked at, because the last piece may carry both.
    if (!piece.bytes.empty()) {
      if (auto written = writer.append(piece.bytes); !written) {
        // The source may still have data to deliver, so it is told to stop before the error is
        // reported.
        source->cancel();
        return done(make_error(written.error()));
      }
    }
    if (piece.done) return done(writer.seal());
    next();
  }
};
}  // namespace

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  // Without this test, self-assignment would close the descriptor and then keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

OwnedFd::~OwnedFd() {
  if (fd_ >= 0) ::close(fd_);
}

Result<SealedBodyWriter> SealedBodyWriter::create(std::size_t limit) {
  // MFD_ALLOW_SEALING is required, or the later F_ADD_SEALS would fail. MFD_CLOEXEC keeps the
  // descriptor out of programs started with exec.
  int fd = ::memfd_create("velmora-body", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return make_error(system_error("no memory file for a body"));
  return SealedBodyWriter(OwnedFd(fd), limit);
}

Result<void> SealedBodyWriter::append(std::string_view bytes) {
  if (!fd_.valid()) return make_error("the body is sealed already");
  // size_ never exceeds limit_, so the subtraction cannot wrap, whereas adding the sizes could.
  // With a limit of 10 and 8 bytes stored, 2 more fit and 3 are refused before anything is
  // written.
  if (bytes.size() > limit_ - size_) return make_error("The response body is too large to hand over whole");
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return make_error(system_error("the body could not be written to memory"));
    // write may take only part of the bytes; the loop goes on with the rest, and size_ counts what
    // was really stored.
    bytes.remove_prefix(static_cast<std::size_t>(n));
    size_ += static_cast<std::size_t>(n);
  }
  return {};
}

Result<OwnedFd> SealedBodyWriter::seal() {
  if (!fd_.valid()) return make_error("the body is sealed already");
  // F_SEAL_SEAL also locks the set of seals itself. If the call fails, the writer still owns the
  // descriptor.
  if (::fcntl(fd_.get(), F_ADD_SEALS, kRequiredSeals | F_SEAL_SEAL) != 0)
    return make_error(system_error("the body could not be sealed"));
  return std::move(fd_);
}

// The caller keeps ownership of `fd`. The seals are checked before the size is read, since
// otherwise the file could change between fstat and mmap.
Result<SharedBytes> map_sealed_body(int fd, std::size_t limit) {
  int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kRequiredSeals) != kRequiredSeals) return make_error("The body was not handed over sealed");
  struct stat st {};
  if (::fstat(fd, &st) != 0) return make_error(system_error("the body could not be read"));
  if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > limit)
    return make_error("The request body is too large");
  const auto size = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty body is answered without a mapping.
  if (size == 0) return SharedBytes{};
  void* at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) return make_error(system_error("the body could not be read"));
  // The mapping keeps the file; the kernel frees its pages once it goes.
  std::shared_ptr<const void> owner(at, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
  return SharedBytes{std::move(owner), std::string_view(static_cast<const char*>(at), size)};
}

BodyClaim carried_body_claim(std::string id, BodyDirection direction, BodyAddressOwner requester,
                             std::string_view presented_key) {
  const std::string& key = bridge_key();
  BodyClaim claim;
  claim.id = std::move(id);
  claim.direction = direction;
  // The lengths are compared first because CRYPTO_memcmp reads key.size() bytes from both sides;
  // its running time does not show where they differ. A wrong key or an empty window label still
  // yields a claim, with top_frame false.
  claim.top_frame = !requester.window_label.empty() && presented_key.size() == key.size() &&
                    CRYPTO_memcmp(presented_key.data(), key.data(), key.size()) == 0;
  // Moved only now, as the test above still reads window_label.
  claim.requester = std::move(requester);
  return claim;
}

// May return before the body is complete; the result goes to `done`, either the sealed descriptor
// or an error. The limit applies to the sum of all pieces.
void collect_sealed_body(std::shared_ptr<RawBodySource> source, std::function<void(Result<OwnedFd>)> done,
                         std::size_t limit) {
  auto writer = SealedBodyWriter::create(limit);
  if (!writer) {
    source->cancel();
    return done(make_error(writer.error()));
  }
  std::make_shared<Collector>(std::move(source), std::move(*writer), std::move(done))->next();
}

}  // namespace velmora::fw
