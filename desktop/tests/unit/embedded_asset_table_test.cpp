// The table the build step generated from the built web interface.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/embedded_assets.h"

namespace velmora {
namespace {

// Rebuilds the expected script hashes from the decoded files, so the generated hash list is
// checked against the content that is really served.
TEST(EmbeddedAssetTable, EveryEntryDecodesAndEveryScriptIsHashed) {
  auto table = make_embedded_asset_table();
  auto entries = table->entries();
  ASSERT_FALSE(entries.empty());

  std::vector<std::string> expected_hashes;
  bool has_hidden_folder = false;
  for (const auto& entry : entries) {
    const std::string key(entry.key);
    ASSERT_EQ(key.front(), '/') << key;
    EXPECT_EQ(key.find('\\'), std::string::npos) << key;
    auto content = table->get(key);
    ASSERT_TRUE(content) << key << " does not decode";
    // Decompressing the stored bytes here must give the same content as get(), so both ways to an
    // entry agree.
    EXPECT_EQ(fw::brotli_decompress(entry.stored), content) << key;
    if (key.ends_with(".js") || key.ends_with(".mjs")) expected_hashes.push_back(fw::csp_sha256_source(*content));
    has_hidden_folder |= key.rfind("/.", 0) == 0;
  }
  // The table's list is expected in sorted order, while the entries may come in another.
  std::sort(expected_hashes.begin(), expected_hashes.end());

  auto hashes = table->csp_hashes("/index.html");
  EXPECT_EQ(hashes, expected_hashes) << "the page has no inline script: exactly the sorted script hash list";
  // Two quotes, the seven characters of "sha256-" and 44 of base64 make 53.
  for (const auto& h : hashes) EXPECT_EQ(h.size(), 53u) << h;
  EXPECT_TRUE(has_hidden_folder) << "files in dot-folders (the module manifest) are embedded too";

  EXPECT_TRUE(table->get("/index.html"));
  EXPECT_FALSE(table->get("/Index.html"));
  EXPECT_FALSE(table->get("index.html")) << "keys carry their leading slash";
}

}  // namespace
}  // namespace velmora
