/*
 * Exercises the registry that ties a one-time id to a body transfer: issue() stores an endpoint
 * for one page and direction, and claim() hands it out once if everything fits. Time is a plain
 * variable of the fixture, so tests reach expiry by adding to it and never wait. The endpoint
 * counts its abandon() calls, which tells a transfer that was handed over (0) from one that was
 * dropped (1). The last test covers the parsing of address paths, which needs no registry.
 */
#include "velmora/framework/body_addresses.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace velmora::fw {
namespace {

using namespace std::chrono_literals;

struct CountingEndpoint : BodyEndpoint {
  int abandoned = 0;
  void abandon() override { ++abandoned; }
};

// The registry's clock captures `this`, so a fixture must not be copied or moved. `now` is
// declared before the registry so that it is set before the clock can be read.
struct Fixture {
  std::chrono::steady_clock::time_point now{};
  BodyAddressRegistry registry{30s, [this] { return now; }};
  BodyAddressOwner main_page{"main", 1};

  // Builds the claim that the registry should accept, for tests to use as it is or spoil in one
  // field. An upload must name its direction, since download is the default.
  BodyClaim fitting(const std::string& id, BodyDirection d = BodyDirection::Download) const {
    return BodyClaim{id, d, main_page, true};
  }
};

TEST(BodyAddresses, IdsAre128RandomBitsInHex) {
  Fixture f;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = f.registry.issue(BodyDirection::Download, f.main_page, std::make_shared<CountingEndpoint>());
    // 32 hex digits of 4 bits each make the 128 bits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(BodyAddresses, AFittingClaimGetsTheEndpointOnceOnly) {
  Fixture f;
  auto endpoint = std::make_shared<CountingEndpoint>();
  std::string id = f.registry.issue(BodyDirection::Upload, f.main_page, endpoint);
  EXPECT_EQ(f.registry.claim(f.fitting(id, BodyDirection::Upload)), endpoint);
  EXPECT_EQ(f.registry.claim(f.fitting(id, BodyDirection::Upload)), nullptr);
  // Once claimed, the endpoint belongs to the claimer, so the second, empty claim must not abandon
  // it.
  EXPECT_EQ(endpoint->abandoned, 0);
  EXPECT_EQ(f.registry.size(), 0u);
}

TEST(BodyAddresses, AClaimThatDoesNotFitFindsNothingAndSpendsTheAddress) {
  struct Refusal {
    const char* name;
    std::function<void(BodyClaim&)> change;
  };
  const Refusal refusals[] = {
      {"from a frame without the bridge key", [](BodyClaim& c) { c.top_frame = false; }},
      {"from another window", [](BodyClaim& c) { c.requester.window_label = "account"; }},
      {"after the page navigated", [](BodyClaim& c) { c.requester.document = 2; }},
      {"in the other direction", [](BodyClaim& c) { c.direction = BodyDirection::Upload; }},
  };
  for (const auto& r : refusals) {
    // A new registry for each case, because a refused claim uses up the address.
    Fixture f;
    auto endpoint = std::make_shared<CountingEndpoint>();
    std::string id = f.registry.issue(BodyDirection::Download, f.main_page, endpoint);
    BodyClaim claim = f.fitting(id);
    r.change(claim);
    EXPECT_EQ(f.registry.claim(claim), nullptr) << r.name;
    // The rightful page cannot use it afterwards either: the transfer is dropped.
    EXPECT_EQ(f.registry.claim(f.fitting(id)), nullptr) << r.name;
    // Still 1 after two claims: the first dropped the transfer and the second found nothing left
    // to drop.
    EXPECT_EQ(endpoint->abandoned, 1) << r.name;
  }
}

TEST(BodyAddresses, AGuessedIdFindsNothingAndTouchesNoAddress) {
  Fixture f;
  auto endpoint = std::make_shared<CountingEndpoint>();
  std::string id = f.registry.issue(BodyDirection::Download, f.main_page, endpoint);
  std::string guess = id;
  // Swaps one digit for another valid one, so the guess is well formed and fails only because it
  // was never issued.
  guess[0] = guess[0] == '0' ? '1' : '0';
  EXPECT_EQ(f.registry.claim(f.fitting(guess)), nullptr);
  EXPECT_EQ(f.registry.claim(f.fitting("")), nullptr);
  EXPECT_EQ(f.registry.claim(f.fitting(id)), endpoint);
}

TEST(BodyAddresses, AnAddressExpiresAfterItsLifeAndItsTransferIsDropped) {
  Fixture f;
  auto late = std::make_shared<CountingEndpoint>();
  auto young = std::make_shared<CountingEndpoint>();
  std::string late_id = f.registry.issue(BodyDirection::Download, f.main_page, late);
  f.now += 29s;
  std::string young_id = f.registry.issue(BodyDirection::Download, f.main_page, young);
  // An age of exactly 30 s already counts as expired, while the second address is only 1 s old.
  f.now += 1s;  // exactly the life of the first
  EXPECT_EQ(f.registry.claim(f.fitting(late_id)), nullptr);
  EXPECT_EQ(late->abandoned, 1);
  EXPECT_EQ(f.registry.claim(f.fitting(young_id)), young);

  auto unclaimed = std::make_shared<CountingEndpoint>();
  f.registry.issue(BodyDirection::Download, f.main_page, unclaimed);
  // Sweeping returns how many addresses it dropped, and the new one is not due yet.
  EXPECT_EQ(f.registry.sweep(), 0u);
  f.now += 31s;
  // Only one is left to drop, as the earlier two went with their claims.
  EXPECT_EQ(f.registry.sweep(), 1u);
  EXPECT_EQ(unclaimed->abandoned, 1);
}

TEST(BodyAddresses, ClearAbandonsEverything) {
  Fixture f;
  auto a = std::make_shared<CountingEndpoint>();
  f.registry.issue(BodyDirection::Download, f.main_page, a);
  f.registry.clear();
  EXPECT_EQ(a->abandoned, 1);
  EXPECT_EQ(f.registry.size(), 0u);
}

TEST(BodyAddresses, OnlyWellFormedPathsNameAnId) {
  const std::string id(32, 'a');
  // An id is exactly 32 lowercase hex digits right after the prefix and up to the end of the path;
  // the paths below each break this in one way, such as 31 or 33 digits.
  EXPECT_EQ(body_address_id("/__velmora/body/" + id), id);
  for (const std::string& path :
       {"/__velmora/body/" + std::string(31, 'a'), "/__velmora/body/" + id + "/",
        "/__velmora/body/" + std::string(32, 'A'), "/__velmora/body/" + id + "0", std::string("/__velmora/body/"),
        "/app/__velmora/body/" + id, "/__velmora/body/../" + id})
    EXPECT_FALSE(body_address_id(path)) << path;
}

}  // namespace
}  // namespace velmora::fw
