#pragma once
// Static perfect-hash maps built at build time: one hash selects a bucket (one
// bucket per five keys), the bucket's two displacements place the key at
// exactly one slot, and a look-up compares the one stored key there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::fw {

struct PerfectHashEntry {
  const char* key;
  std::uint32_t key_size;
  std::uint32_t value;
};

struct PerfectHashTable {
  std::uint64_t seed;
  const std::uint32_t* displacements;  // two per bucket
  std::uint32_t bucket_count;
  const PerfectHashEntry* entries;  // one per slot
  std::uint32_t entry_count;
};

std::uint64_t perfect_hash64(std::string_view key, std::uint64_t seed);
std::optional<std::uint32_t> perfect_hash_lookup(const PerfectHashTable& table, std::string_view key);

// Build-time layout: slot_of_key[i] is the slot of keys[i].
struct PerfectHashLayout {
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> displacements;  // two per bucket
  std::vector<std::uint32_t> slot_of_key;
};
// Keys must be distinct. Tries seeds until every bucket finds free slots.
std::optional<PerfectHashLayout> build_perfect_hash(const std::vector<std::string>& keys);

// Slot of a key under a layout (what look-up computes).
std::uint32_t perfect_hash_slot(std::string_view key, std::uint64_t seed, const std::uint32_t* displacements,
                                std::uint32_t bucket_count, std::uint32_t slot_count);

}  // namespace velmora::fw
