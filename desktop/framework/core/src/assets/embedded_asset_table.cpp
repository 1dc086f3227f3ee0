#include "velmora/framework/assets.h"

namespace velmora::fw {

std::optional<std::string> EmbeddedAssetTable::get(std::string_view key) const {
  auto index = perfect_hash_lookup(data_.asset_map, key);
  if (!index) return std::nullopt;
  const EmbeddedFile& file = data_.files[*index];
  return brotli_decompress({data_.blob + file.offset, static_cast<std::size_t>(file.size)});
}

std::vector<AssetEntry> EmbeddedAssetTable::entries() const {
  std::vector<AssetEntry> out;
  out.reserve(data_.asset_map.entry_count);
  for (std::uint32_t i = 0; i < data_.asset_map.entry_count; ++i) {
    const PerfectHashEntry& e = data_.asset_map.entries[i];
    const EmbeddedFile& file = data_.files[e.value];
    out.push_back({std::string_view(e.key, e.key_size), {data_.blob + file.offset, static_cast<std::size_t>(file.size)}});
  }
  return out;
}

std::vector<std::string> EmbeddedAssetTable::csp_hashes(std::string_view page_key) const {
  std::vector<std::string> out(data_.script_hashes.items, data_.script_hashes.items + data_.script_hashes.count);
  if (auto index = perfect_hash_lookup(data_.page_map, page_key)) {
    const EmbeddedHashList& own = data_.page_hashes[*index];
    out.insert(out.end(), own.items, own.items + own.count);
  }
  return out;
}

}  // namespace velmora::fw
