/*
 * Serves files compiled into the program: a key goes through a perfect-hash map to a file index,
 * and that to a slice of one blob holding Brotli data. After setup(), a worker thread decodes the
 * start page and then the scripts and stylesheets it names, while get() hands out those bodies and
 * decodes other keys on the calling thread. Both sides share the pending and ready collections
 * under one mutex. setup() has to come before get() calls on other threads, because the prefetch_
 * pointer itself is read without a lock.
 */
#include <condition_variable>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "velmora/framework/assets.h"

namespace velmora::fw {

namespace {
constexpr std::string_view kStartPage = "/index.html";

// Needs whitespace before the name and double quotes around the value; the name is compared
// case-sensitively. The regex takes the whole name, so data-src="/a.js" does not answer a search
// for src.
std::optional<std::string> attribute(const std::string& tag, const char* name) {
  static const std::regex quoted(R"re(\s([a-zA-Z-]+)\s*=\s*"([^"]*)")re");
  for (std::sregex_iterator it(tag.begin(), tag.end(), quoted), end; it != end; ++it) {
    if ((*it)[1] == name) return (*it)[2].str();
  }
  return std::nullopt;
}
}  // namespace

std::vector<std::string> page_subresources(std::string_view html) {
  static const std::regex tag(R"re(<(script|link)\b[^>]*>)re", std::regex::icase);
  std::vector<std::string> out;
  std::string text(html);
  for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
    std::string element = it->str();
    std::optional<std::string> path;
    // The length tells the two alternatives apart whatever their case: "SCRIPT" has six letters,
    // "link" four.
    if ((*it)[1].str().size() == 6) {  // script
      path = attribute(element, "src");
    } else if (auto rel = attribute(element, "rel"); rel && (*rel == "stylesheet" || *rel == "modulepreload")) {
      path = attribute(element, "href");
    }
    // Only the page's own files: "/x", never "//host/x".
    if (path && path->size() > 1 && path->front() == '/' && (*path)[1] != '/') out.push_back(*path);
  }
  return out;
}

struct EmbeddedAssetTable::Prefetch {
  std::mutex mutex;
  std::condition_variable decoded;
  std::set<std::string, std::less<>> pending;                            // to be decoded ahead
  std::map<std::string, std::optional<std::string>, std::less<>> ready;  // decoded, not handed out yet
  std::thread worker;
};

EmbeddedAssetTable::EmbeddedAssetTable(const EmbeddedAssetData& data) : data_(data) {}

EmbeddedAssetTable::~EmbeddedAssetTable() {
  // The worker uses this object, so it must end before the members go. Nothing cancels it:
  // destruction may wait for the remaining decodes.
  if (prefetch_ && prefetch_->worker.joinable()) prefetch_->worker.join();
}

// Reads only data_ and takes no lock, so the worker and get() can decode different files at the
// same time.
std::optional<std::string> EmbeddedAssetTable::decode(std::string_view key) const {
  auto index = perfect_hash_lookup(data_.asset_map, key);
  if (!index) return std::nullopt;
  const EmbeddedFile& file = data_.files[*index];
  return brotli_decompress({data_.blob + file.offset, static_cast<std::size_t>(file.size)});
}

std::optional<std::string> EmbeddedAssetTable::get(std::string_view key) const {
  if (prefetch_) {
    std::unique_lock lock(prefetch_->mutex);
    // A file being decoded ahead is waited for rather than decoded twice.
    prefetch_->decoded.wait(lock, [&] { return prefetch_->pending.find(key) == prefetch_->pending.end(); });
    if (auto it = prefetch_->ready.find(key); it != prefetch_->ready.end()) {
      // A prefetched body is moved out and its entry dropped, which frees the memory; a second
      // request for the same key decodes the file again.
      std::optional<std::string> body = std::move(it->second);
      prefetch_->ready.erase(it);
      return body;
    }
  }
  return decode(key);
}

void EmbeddedAssetTable::setup() {
  // A repeated call does nothing. Without a start page prefetch_ stays null and get() goes
  // straight to decode().
  if (prefetch_ || !perfect_hash_lookup(data_.asset_map, kStartPage)) return;
  prefetch_ = std::make_unique<Prefetch>();
  // Marked before the thread starts, so a get() right after setup() waits for the page instead of
  // decoding it too.
  prefetch_->pending.emplace(kStartPage);
  prefetch_->worker = std::thread([this] { prefetch(); });
}

void EmbeddedAssetTable::prefetch() {
  Prefetch& p = *prefetch_;
  std::optional<std::string> page = decode(kStartPage);
  std::vector<std::string> named;
  if (page) {
    std::set<std::string> seen;
    for (std::string& path : page_subresources(*page)) {
      if (perfect_hash_lookup(data_.asset_map, path) && seen.insert(path).second) named.push_back(std::move(path));
    }
  }
  {
    // The page becomes ready and its subresources become pending in one locked step. A caller that
    // receives the page and asks for its script at once therefore finds the script pending or
    // ready. An empty result is stored as well, so that waiters are released.
    std::lock_guard lock(p.mutex);
    p.ready.emplace(kStartPage, std::move(page));
    p.pending.erase(p.pending.find(kStartPage));
    for (const std::string& path : named) p.pending.insert(path);
  }
  p.decoded.notify_all();
  for (const std::string& path : named) {
    std::optional<std::string> body = decode(path);
    {
      std::lock_guard lock(p.mutex);
      if (auto it = p.pending.find(path); it != p.pending.end()) {
        p.pending.erase(it);
        p.ready.emplace(path, std::move(body));
      }
    }
    // Waiters may be waiting for different keys, so each must wake and test its own.
    p.decoded.notify_all();
  }
}

// Returns views into the embedded data, with bodies still compressed, in hash-slot order rather
// than sorted by name.
std::vector<AssetEntry> EmbeddedAssetTable::entries() const {
  std::vector<AssetEntry> out;
  out.reserve(data_.asset_map.entry_count);
  for (std::uint32_t i = 0; i < data_.asset_map.entry_count; ++i) {
    const PerfectHashEntry& e = data_.asset_map.entries[i];
    const EmbeddedFile& file = data_.files[e.value];
    out.push_back(
        {std::string_view(e.key, e.key_size), {data_.blob + file.offset, static_cast<std::size_t>(file.size)}});
  }
  return out;
}

// The shared script hashes come first, then the page's own; a key absent from page_map gets just
// the shared ones.
std::vector<std::string> EmbeddedAssetTable::csp_hashes(std::string_view page_key) const {
  std::vector<std::string> out(data_.script_hashes.items, data_.script_hashes.items + data_.script_hashes.count);
  if (auto index = perfect_hash_lookup(data_.page_map, page_key)) {
    const EmbeddedHashList& own = data_.page_hashes[*index];
    out.insert(out.end(), own.items, own.items + own.count);
  }
  return out;
}

}  // namespace velmora::fw
