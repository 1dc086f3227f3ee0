#pragma once
// Web interface files compiled into the executable, and how they are served.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/framework/perfect_hash.h"

namespace velmora::fw {

struct AssetEntry {
  std::string_view key;                  // "/index.html", "/app-assets/x.js"
  std::span<const std::uint8_t> stored;  // Brotli-compressed content
};

// What the framework asks of an asset table.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // Uncompressed content, or nothing when the key is absent or unreadable.
  virtual std::optional<std::string> get(std::string_view key) const = 0;
  virtual std::vector<AssetEntry> entries() const = 0;
  // For an HTML page: the script hash list followed by the page's own hashes.
  virtual std::vector<std::string> csp_hashes(std::string_view page_key) const = 0;
  // Called when the application starts.
  virtual void setup() {}
};

// Generated, constant description of an embedded asset table.
struct EmbeddedFile {
  std::uint64_t offset;  // into the blob
  std::uint64_t size;    // compressed size
};
struct EmbeddedHashList {
  const char* const* items;
  std::size_t count;
};
struct EmbeddedAssetData {
  PerfectHashTable asset_map;  // value: index into files
  const EmbeddedFile* files;
  const std::uint8_t* blob;
  EmbeddedHashList script_hashes;  // sorted "'sha256-…'" texts
  PerfectHashTable page_map;       // value: index into page_hashes
  const EmbeddedHashList* page_hashes;
};

// The asset table over generated data. Holds no copy of the data, which is
// constant; setup() decodes the start page and the files it loads first ahead.
class EmbeddedAssetTable : public AssetProvider {
 public:
  explicit EmbeddedAssetTable(const EmbeddedAssetData& data);
  ~EmbeddedAssetTable() override;
  std::optional<std::string> get(std::string_view key) const override;
  std::vector<AssetEntry> entries() const override;
  std::vector<std::string> csp_hashes(std::string_view page_key) const override;
  // Decodes /index.html and the scripts and style sheets it names on a thread
  // of its own while the engine starts, so that their first requests are
  // answered without a decode. Each decoded copy is handed out once.
  void setup() override;

  struct Prefetch;  // defined with the table's code

 private:
  std::optional<std::string> decode(std::string_view key) const;
  void prefetch();

  const EmbeddedAssetData& data_;
  std::unique_ptr<Prefetch> prefetch_;
};

// The files a page loads as it is parsed: module and classic scripts, style
// sheets and module preloads with an absolute path on the page's own origin.
std::vector<std::string> page_subresources(std::string_view html);

// Brotli stream decoder (4 KiB input and output windows). Nothing on a bad stream.
std::optional<std::string> brotli_decompress(std::span<const std::uint8_t> compressed);

// Content type from the extension, falling back to a look at the content.
std::string mime_type_for(std::string_view path, std::string_view content);

// "'sha256-<base64>'" of the content.
std::string csp_sha256_source(std::string_view content);

// Sorted, distinct hashes of a page's inline scripts (script elements without
// a src attribute and with content). Used when the table is generated.
std::vector<std::string> inline_script_hashes(const std::string& html);

// Placeholders a page may carry in nonce attributes; each is replaced per response.
inline constexpr std::string_view kStyleNoncePlaceholder = "__VELMORA_STYLE_NONCE__";
inline constexpr std::string_view kScriptNoncePlaceholder = "__VELMORA_SCRIPT_NONCE__";

// One directive of a content-security policy: its name and its sources in order.
struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

// "name source source; name source" — the policy text of the directives.
std::string join_csp_directives(const std::vector<CspDirective>& directives);

struct CompletedPage {
  std::string html;
  std::string policy;
};

// Completes the policy for one HTML response: each nonce placeholder occurrence
// gets a fresh random number, added as 'nonce-N' to the directive it names; the
// hashes are added to script-src.
CompletedPage complete_csp(std::string_view policy, std::string html, const std::vector<std::string>& hashes);

struct ServedAsset {
  int status = 200;
  std::string mime;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Serves request paths from a provider: percent-decoding, the four look-ups
// (path, path.html, path/index.html, index.html), content type, and the
// completed policy on every HTML page.
class AssetServer {
 public:
  AssetServer(std::shared_ptr<const AssetProvider> provider, std::string policy)
      : provider_(std::move(provider)), policy_(std::move(policy)) {}
  ServedAsset serve(std::string_view request_path) const;
  // The key a request path resolves to, or nothing.
  std::optional<std::string> resolve_key(std::string_view request_path) const;

 private:
  std::optional<std::pair<std::string, std::string>> lookup(std::string_view request_path) const;

  std::shared_ptr<const AssetProvider> provider_;
  std::string policy_;
};

}  // namespace velmora::fw
