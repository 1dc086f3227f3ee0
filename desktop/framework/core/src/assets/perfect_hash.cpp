/*
 * Builds and queries a perfect hash that puts n distinct keys into exactly n slots, so a lookup
 * needs one slot computation and one string comparison. The builder searches for a seed and a pair
 * of displacements per bucket; the lookup repeats the same arithmetic with the stored values. The
 * hash functions and the slot formula, which appears in both places, must change together, and
 * existing tables must then be rebuilt.
 */
#include "velmora/framework/perfect_hash.h"

#include <algorithm>
#include <numeric>

namespace velmora::fw {

namespace {
std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

struct KeyHashes {
  std::uint32_t bucket;
  std::uint64_t f1;
  std::uint64_t f2;
};

// Derives three values from one pass over the key: the bucket comes from the upper half of the
// remixed hash, f2 from the lower half. Both counts must be non-zero, since they are divisors.
KeyHashes key_hashes(std::string_view key, std::uint64_t seed, std::uint32_t bucket_count, std::uint32_t slots) {
  std::uint64_t a = perfect_hash64(key, seed);
  std::uint64_t b = mix64(a ^ 0x9e3779b97f4a7c15ULL);
  return {static_cast<std::uint32_t>((b >> 32) % bucket_count), a % slots, (b & 0xffffffffULL) % slots};
}
}  // namespace

std::uint64_t perfect_hash64(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ seed;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return mix64(h);
}

std::uint32_t perfect_hash_slot(std::string_view key, std::uint64_t seed, const std::uint32_t* displacements,
                                std::uint32_t bucket_count, std::uint32_t slot_count) {
  KeyHashes k = key_hashes(key, seed, bucket_count, slot_count);
  // Held in 64 bits so that the product below cannot wrap for values under slot_count. With 10
  // slots, f1 = 7, f2 = 4, d0 = 2 and d1 = 3 the slot is (7 + 8 + 3) % 10 = 8.
  std::uint64_t d0 = displacements[2 * k.bucket];
  std::uint64_t d1 = displacements[2 * k.bucket + 1];
  return static_cast<std::uint32_t>((k.f1 + d0 * k.f2 + d1) % slot_count);
}

std::optional<std::uint32_t> perfect_hash_lookup(const PerfectHashTable& table, std::string_view key) {
  if (table.entry_count == 0 || table.bucket_count == 0) return std::nullopt;
  std::uint32_t slot = perfect_hash_slot(key, table.seed, table.displacements, table.bucket_count, table.entry_count);
  const PerfectHashEntry& entry = table.entries[slot];
  // An unknown key also lands in some slot, so only this comparison tells members from strangers.
  if (std::string_view(entry.key, entry.key_size) != key) return std::nullopt;
  return entry.value;
}

// Returns nullopt once 200 seeds have failed. Keys must be distinct: two equal keys share a slot
// under every seed, so no attempt can succeed. No keys give a default layout.
std::optional<PerfectHashLayout> build_perfect_hash(const std::vector<std::string>& keys) {
  const auto n = static_cast<std::uint32_t>(keys.size());
  PerfectHashLayout layout;
  if (n == 0) return layout;
  // Rounds up to about five keys per bucket: 11 keys give 15 / 5 = 3 buckets.
  const std::uint32_t buckets = (n + 4) / 5;
  std::uint64_t seed = 0x56454c4d4f5241ULL;  // any fixed start keeps builds reproducible
  for (int attempt = 0; attempt < 200; ++attempt, seed = mix64(seed + 1)) {
    std::vector<std::vector<std::uint32_t>> members(buckets);
    std::vector<KeyHashes> hashes(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      hashes[i] = key_hashes(keys[i], seed, buckets, n);
      members[hashes[i].bucket].push_back(i);
    }
    std::vector<std::uint32_t> order(buckets);
    std::iota(order.begin(), order.end(), 0);
    // Large buckets go first, while many slots are free; the stable sort keeps ties in index
    // order, so the layout is reproducible.
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return members[a].size() > members[b].size(); });

    std::vector<bool> taken(n, false);
    std::vector<std::uint32_t> disp(2 * buckets, 0);
    std::vector<std::uint32_t> slot_of(n, 0);
    bool placed_all = true;
    for (std::uint32_t bucket : order) {
      const auto& keys_in = members[bucket];
      if (keys_in.empty()) continue;
      bool placed = false;
      for (std::uint64_t d0 = 0; d0 < n && !placed; ++d0) {
        for (std::uint64_t d1 = 0; d1 < n && !placed; ++d1) {
          std::vector<std::uint32_t> slots;
          bool ok = true;
          for (auto k : keys_in) {
            auto s = static_cast<std::uint32_t>((hashes[k].f1 + d0 * hashes[k].f2 + d1) % n);
            // A slot may be lost to an earlier bucket or to another key of this one. Slots are
            // marked taken only after the whole bucket fits, so a failed try leaves nothing to
            // undo.
            if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
              ok = false;
              break;
            }
            slots.push_back(s);
          }
          if (!ok) continue;
          for (std::size_t j = 0; j < keys_in.size(); ++j) {
            taken[slots[j]] = true;
            slot_of[keys_in[j]] = slots[j];
          }
          disp[2 * bucket] = static_cast<std::uint32_t>(d0);
          disp[2 * bucket + 1] = static_cast<std::uint32_t>(d1);
          placed = true;
        }
      }
      // One bucket without a fit ends the attempt, and the next seed redistributes the keys from
      // scratch.
      if (!placed) {
        placed_all = false;
        break;
      }
    }
    if (placed_all) {
      layout.seed = seed;
      layout.displacements = std::move(disp);
      layout.slot_of_key = std::move(slot_of);
      return layout;
    }
  }
  return std::nullopt;
}

}  // namespace velmora::fw
