// The asset table, its look-ups and how pages are served.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <thread>

#include "velmora/framework/assets.h"
#include "velmora/framework/perfect_hash.h"

namespace velmora::fw {
namespace {

// Brotli uses size both ways: it goes in as the room in out and comes back as the bytes written,
// so out must be cut to it afterwards or the stream would carry trailing zeros.
std::string compress(const std::string& text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// The span does not own its bytes: s must outlive it. A temporary argument lasts just to the end
// of the full expression, which is enough for a direct call to brotli_decompress.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Builds generated-style table data in memory, as the build step would.
class TableFixture {
 public:
  // All files are added before any address is taken. Growing keys_, files_ or blob_ later could
  // move their storage and leave the pointers in data_ dangling.
  explicit TableFixture(const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& raw = {}) {
    for (auto& [key, content] : files) add(key, compress(content), content);
    // Raw entries are stored as they are, which lets a test plant a stream that will not decode.
    // Their content is passed as empty, so a raw script adds the hash of empty text.
    for (auto& [key, stored] : raw) add(key, stored, "");
    auto layout = build_perfect_hash(keys_);
    EXPECT_TRUE(layout.has_value());
    layout_ = *layout;
    entries_.resize(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      // Key i goes into the slot the layout chose for it, and the entry's last field keeps i, the
      // index of its record in files_. Slot order and file order therefore differ.
      entries_[layout_.slot_of_key[i]] = {keys_[i].c_str(), static_cast<std::uint32_t>(keys_[i].size()),
                                          static_cast<std::uint32_t>(i)};
    }
    // Sorting comes before the pointers are collected, so that script_ptrs_ follows the sorted
    // order and points at strings that no longer move.
    std::sort(script_hashes_.begin(), script_hashes_.end());
    for (const auto& h : script_hashes_) script_ptrs_.push_back(h.c_str());
    // The displacements hold two numbers per bucket, hence the division: 4 numbers mean 2 buckets.
    data_.asset_map = {layout_.seed, layout_.displacements.data(),
                       static_cast<std::uint32_t>(layout_.displacements.size() / 2), entries_.data(),
                       static_cast<std::uint32_t>(entries_.size())};
    data_.files = files_.data();
    data_.blob = reinterpret_cast<const std::uint8_t*>(blob_.data());
    data_.script_hashes = {script_ptrs_.data(), script_ptrs_.size()};
    // With an empty page map and no page hashes, csp_hashes has just the script hashes to return,
    // which the policy test compares against.
    data_.page_map = {0, nullptr, 0, nullptr, 0};
    data_.page_hashes = nullptr;
    table = std::make_shared<EmbeddedAssetTable>(data_);
  }

  // Declared first and so destroyed last, after the arrays it points into. A test that calls setup
  // must therefore reset the table itself while the fixture is still whole.
  std::shared_ptr<EmbeddedAssetTable> table;
  std::vector<std::string> script_hashes_;

 private:
  // The offset is the blob's size before the append, so it must be recorded first: a 10-byte file
  // followed by another gives offsets 0 and 10. Hashes are taken from the decoded content, not
  // from the stored bytes.
  void add(const std::string& key, const std::string& stored, const std::string& content) {
    keys_.push_back(key);
    files_.push_back({blob_.size(), stored.size()});
    blob_ += stored;
    if (key.ends_with(".js") || key.ends_with(".mjs")) script_hashes_.push_back(csp_sha256_source(content));
  }
  std::vector<std::string> keys_;
  std::vector<EmbeddedFile> files_;
  std::string blob_;
  PerfectHashLayout layout_;
  std::vector<PerfectHashEntry> entries_;
  std::vector<const char*> script_ptrs_;
  EmbeddedAssetData data_{};
};

const char* kPage =
    "<!doctype html><html><head><style nonce=\"__VELMORA_STYLE_NONCE__\">body{}</style></head>"
    "<body><div id=\"root\"></div></body></html>";
// style-src stands last, so a nonce added to it ends the whole policy; the policy test anchors its
// pattern there.
const char* kPolicy = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'";

// The entries cover the look-up rules: a page reachable without ".html", a directory with its own
// index, a file without an extension, and scripts ending in both ".js" and ".mjs".
std::map<std::string, std::string> site() {
  return {
      {"/index.html", kPage},
      {"/app-assets/version.json", "{\"version\":\"2.4.4\"}"},
      {"/app-assets/index-AbCd1234.js", "console.log('app')"},
      {"/app-assets/pdf.worker-XyZ98765.mjs", "export {}"},
      {"/docs.html", "<!doctype html><p>docs</p>"},
      {"/guide/index.html", "<!doctype html><p>guide</p>"},
      {"/.well-known/apple-app-site-association", "{\"applinks\":{}}"},
      {"/sw.js", "self.addEventListener('fetch', () => {})"},
  };
}

TEST(PerfectHash, EveryKeyFindsItsOwnSlotAndOthersMiss) {
  // The sizes straddle a bucket boundary: 5 keys give (5 + 4) / 5 = 1 bucket and 2 displacement
  // numbers, 6 keys give 2 buckets and 4 numbers.
  for (std::size_t n : {1u, 2u, 5u, 6u, 143u, 500u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back("/app-assets/module-" + std::to_string(i * 7919) + ".js");
    auto layout = build_perfect_hash(keys);
    ASSERT_TRUE(layout) << n;
    EXPECT_EQ(layout->displacements.size(), 2 * ((n + 4) / 5)) << "one bucket per five keys";
    std::set<std::uint32_t> slots(layout->slot_of_key.begin(), layout->slot_of_key.end());
    EXPECT_EQ(slots.size(), n) << "no two keys share a slot";

    // The table has exactly n slots for n keys, so it is full once the slots are distinct.
    std::vector<PerfectHashEntry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
      entries[layout->slot_of_key[i]] = {keys[i].c_str(), static_cast<std::uint32_t>(keys[i].size()),
                                         static_cast<std::uint32_t>(i)};
    }
    PerfectHashTable table{layout->seed, layout->displacements.data(),
                           static_cast<std::uint32_t>(layout->displacements.size() / 2), entries.data(),
                           static_cast<std::uint32_t>(n)};
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(perfect_hash_lookup(table, keys[i]), i);
    // In a full table an unknown key can only land on a slot that belongs to another key, so a
    // miss has to come from comparing the key itself.
    EXPECT_FALSE(perfect_hash_lookup(table, "/app-assets/absent.js"));
    EXPECT_FALSE(perfect_hash_lookup(table, keys[0] + "x"));
  }
  // A table with no buckets and null arrays must give a miss before anything is indexed. The
  // fixture uses the same shape for its page map.
  EXPECT_FALSE(perfect_hash_lookup(PerfectHashTable{0, nullptr, 0, nullptr, 0}, "/index.html"));
}

TEST(Brotli, DecodesWholeStreamsAndRefusesDamagedOnes) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";  // far beyond one 4 KiB window
  std::string stored = compress(big);
  EXPECT_EQ(brotli_decompress(bytes(stored)), big);
  // Empty text still compresses to a non-empty stream, so its result is an empty string, unlike
  // empty input, which is refused below.
  EXPECT_EQ(brotli_decompress(bytes(compress(""))), "");

  // The last case holds a complete stream with more bytes after it: decoding must use up the
  // input, not just reach the end of the stream.
  const std::pair<const char*, std::string> damaged[] = {
      {"empty input", ""},
      {"not brotli", "this is plain text, not a stream"},
      {"truncated", stored.substr(0, stored.size() / 2)},
      {"trailing bytes", stored + "extra"},
  };
  for (const auto& [name, input] : damaged) EXPECT_FALSE(brotli_decompress(bytes(input))) << name;
}

TEST(AssetServer, LooksUpPathThenHtmlThenIndexThenThePage) {
  TableFixture fixture(site());
  AssetServer server(fixture.table, kPolicy);
  // "/docs" has no exact entry and is found as "/docs.html"; "/guide/" is found through its index;
  // "/app/settings" matches neither way and gets the page. %2D is decoded to "-" before the
  // look-up.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/app/settings", "/index.html"},
      {"/app/settings/", "/index.html"},
      {"/app-assets/version.json", "/app-assets/version.json"},
      {"/app%2Dassets/version.json", "/app-assets/version.json"},
      {"/docs", "/docs.html"},
      {"/guide/", "/guide/index.html"},
      {"/INDEX.HTML", "/index.html"},  // keys are case-sensitive: falls through to the page
      {"/.well-known/apple-app-site-association", "/.well-known/apple-app-site-association"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(server.resolve_key(path), key) << path;
}

TEST(AssetServer, AnUndecodableEntryCountsAsAbsent) {
  // The key is in the map but its bytes do not decode, so resolve_key has to fall through to the
  // page although the entry exists.
  TableFixture fixture(site(), {{"/broken.js", "not a brotli stream"}});
  EXPECT_FALSE(fixture.table->get("/broken.js"));
  AssetServer server(fixture.table, kPolicy);
  EXPECT_EQ(server.resolve_key("/broken.js"), "/index.html");

  // Without "/index.html" the last fallback is gone too, which leaves a 404.
  TableFixture no_page(std::map<std::string, std::string>{{"/app.js", "x"}});
  ServedAsset missing = AssetServer(no_page.table, kPolicy).serve("/anything");
  EXPECT_EQ(missing.status, 404);
}

TEST(EmbeddedAssetTable, FilesDecodedAheadAreTheSameAndHandedOutOnce) {
  const std::string page =
      "<!doctype html><html><head>"
      "<script type=\"module\" crossorigin src=\"/app-assets/index-AbCd1234.js\"></script>"
      "<link rel=\"modulepreload\" href=\"/app-assets/chunk.js\">"
      "<link crossorigin href=\"/app-assets/index.css\" rel=\"stylesheet\">"
      "<link rel=\"icon\" href=\"/icon.svg\">"
      "<script src=\"//cdn.example/x.js\"></script>"
      "<script src=\"/missing.js\"></script><script src=\"/broken.js\"></script>"
      "<script src=\"/app-assets/index-AbCd1234.js\"></script></head></html>";
  // Scripts, module preloads and stylesheets are listed in document order, whatever the order of
  // their attributes. The icon and the "//" address, which names another host, are left out.
  // Repeats stay, and so does "/missing.js", since only the HTML is consulted.
  EXPECT_EQ(page_subresources(page),
            (std::vector<std::string>{"/app-assets/index-AbCd1234.js", "/app-assets/chunk.js", "/app-assets/index.css",
                                      "/missing.js", "/broken.js", "/app-assets/index-AbCd1234.js"}));

  auto files = site();
  files["/index.html"] = page;
  files["/app-assets/chunk.js"] = "export const c = 1";
  files["/app-assets/index.css"] = "body{}";
  files["/icon.svg"] = "<svg/>";
  const std::map<std::string, std::string> raw = {{"/broken.js", "not a brotli stream"}};
  // plain never runs setup, so its answers are the reference for the table that decodes ahead.
  TableFixture plain(files, raw);
  TableFixture ahead(files, raw);
  ahead.table->setup();
  ahead.table->setup();  // once only
  // Asked for twice each, from two threads at once: the same answers as without
  // decoding ahead, whether a copy was waiting, being decoded or handed out already.
  const char* keys[] = {"/index.html",
                        "/app-assets/index-AbCd1234.js",
                        "/app-assets/chunk.js",
                        "/app-assets/index.css",
                        "/icon.svg",
                        "/broken.js",
                        "/missing.js"};
  // Run by two threads with two rounds each, so a key is asked for four times, and an answer
  // handed out once must still be available again.
  auto ask = [&] {
    for (int round = 0; round < 2; ++round)
      for (const char* key : keys) EXPECT_EQ(ahead.table->get(key), plain.table->get(key)) << key << " round " << round;
  };
  std::thread other(ask);
  ask();
  // The other thread still reads through ahead.table, so it has to finish before the table is
  // released.
  other.join();
  ahead.table.reset();  // joins its thread while the data is still there
}

TEST(AssetServer, ContentTypes) {
  TableFixture fixture(site());
  AssetServer server(fixture.table, kPolicy);
  const std::pair<const char*, const char*> cases[] = {
      {"/app-assets/index-AbCd1234.js", "text/javascript"},
      {"/app-assets/pdf.worker-XyZ98765.mjs", "text/javascript"},
      {"/app-assets/version.json", "application/json"},
      {"/.well-known/apple-app-site-association", "application/json"},  // no extension: from the content
      {"/app/settings", "text/html"},
  };
  // The type belongs to the file that was found, not to the path asked for: "/app/settings" is
  // served as the page and so is text/html.
  for (const auto& [path, mime] : cases) EXPECT_EQ(server.serve(path).mime, mime) << path;
  // The extension wins over the content here; "{}" alone would look like plain JSON.
  EXPECT_EQ(mime_type_for("/manifest.webmanifest", "{}"), "application/manifest+json");
  EXPECT_EQ(mime_type_for("/icon.svg", "<svg/>"), "image/svg+xml");
  // With no extension, the PNG signature at the start of the content decides.
  EXPECT_EQ(mime_type_for("/logo", "\x89PNG\r\n\x1a\nrest"), "image/png");
}

TEST(AssetServer, HtmlCarriesTheCompletedPolicyWithAFreshNoncePerResponse) {
  TableFixture fixture(site());
  AssetServer server(fixture.table, kPolicy);
  ServedAsset first = server.serve("/app/settings");
  ServedAsset second = server.serve("/");
  ASSERT_EQ(first.headers.size(), 1u);
  EXPECT_EQ(first.headers[0].first, "Content-Security-Policy");
  const std::string& policy = first.headers[0].second;

  std::smatch m;
  // The nonce must join the sources already in style-src, not replace them, and is written in
  // decimal digits.
  ASSERT_TRUE(std::regex_search(policy, m, std::regex("style-src 'self' 'unsafe-inline' 'nonce-(\\d+)'$")));
  const std::string nonce = m[1];
  // The body must carry the same number as the header, or the browser would not match the style
  // element to the policy.
  EXPECT_NE(first.body.find("nonce=\"" + nonce + "\""), std::string::npos);
  EXPECT_EQ(first.body.find("__VELMORA_STYLE_NONCE__"), std::string::npos);
  EXPECT_EQ(second.headers[0].second.find(nonce), std::string::npos) << "each response gets its own nonce";

  // script-src: 'self' then every script hash (three scripts in the fixture).
  std::string expected_scripts = "script-src 'self'";
  for (const auto& h : fixture.script_hashes_) expected_scripts += " " + h;
  // The closing semicolon makes sure that nothing follows the last hash in script-src.
  EXPECT_NE(policy.find(expected_scripts + ";"), std::string::npos) << policy;
  EXPECT_EQ(fixture.table->csp_hashes("/index.html"), fixture.script_hashes_);

  // Non-HTML files carry no policy.
  EXPECT_TRUE(server.serve("/app-assets/version.json").headers.empty());
}

TEST(Csp, EveryPlaceholderGetsItsOwnNonceInTheDirectiveItNames) {
  std::string html =
      "<style nonce=\"__VELMORA_STYLE_NONCE__\"></style><style nonce=\"__VELMORA_STYLE_NONCE__\">"
      "</style><script nonce=\"__VELMORA_SCRIPT_NONCE__\"></script>";
  // The policy names neither style-src nor script-src, so both have to be created.
  CompletedPage page = complete_csp("default-src 'self'", html, {"'sha256-abc='"});
  std::regex nonce_re("nonce=\"(\\d+)\"");
  std::vector<std::string> nonces;
  // Matches come in document order, so nonces 0 and 1 belong to the styles and nonce 2 to the
  // script.
  for (auto it = std::sregex_iterator(page.html.begin(), page.html.end(), nonce_re); it != std::sregex_iterator();
       ++it) {
    nonces.push_back((*it)[1]);
  }
  ASSERT_EQ(nonces.size(), 3u);
  EXPECT_NE(nonces[0], nonces[1]);
  // Directives missing from the policy are added after the existing ones.
  EXPECT_EQ(page.policy, "default-src 'self'; style-src 'nonce-" + nonces[0] + "' 'nonce-" + nonces[1] +
                             "'; script-src 'nonce-" + nonces[2] + "' 'sha256-abc='");
}

TEST(Csp, InlineScriptHashesOfAPage) {
  // The second tag is upper-case and must still be found. data-src is not src, so c() counts as
  // inline, and a() appears twice but is expected once.
  const std::string page =
      "<script type=\"module\" src=\"/app.js\"></script>"
      "<script>b()</script><SCRIPT type=\"text/javascript\">a()</SCRIPT>"
      "<script data-src=\"x\">c()</script><script></script><script>a()</script>";
  std::vector<std::string> expected{csp_sha256_source("a()"), csp_sha256_source("b()"), csp_sha256_source("c()")};
  // The result is ordered by hash text, not by place in the page, so the expectation is sorted the
  // same way.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(inline_script_hashes(page), expected) << "files and empty elements are skipped, duplicates once";
  EXPECT_TRUE(inline_script_hashes(kPage).empty());
}

TEST(Csp, Sha256SourceOfKnownContent) {
  EXPECT_EQ(csp_sha256_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  // The length is fixed for any content: 8 characters for the opening quote and "sha256-", 44 for
  // the base64 of 32 bytes, and 1 for the closing quote, 53 in all.
  EXPECT_EQ(csp_sha256_source("abc").size(), 53u);
}

}  // namespace
}  // namespace velmora::fw
