/*
 * Checks session_bus_unreachable on hand-built facts: it is true only when no address is named, no
 * bus is at its usual place and dbus-launch is not available.
 */
#include "velmora/framework/session_bus_policy.h"

#include <gtest/gtest.h>

namespace velmora::fw {
namespace {

TEST(SessionBusPolicy, SaysThereIsNoBusOnlyWhenNoneCanBeReachedOrStarted) {
  // The address is optional: a set but empty string still counts as named, and only nullopt means
  // none.
  const struct {
    const char* name;
    SessionBusFacts facts;
    bool unreachable;
  } cases[] = {
      {"nothing at all", {}, true},
      {"an address named", {"unix:path=/run/user/1000/bus", false, false}, false},
      {"an empty address named", {"", false, false}, false},
      {"the bus at its usual place", {std::nullopt, true, false}, false},
      {"dbus-launch could start one", {std::nullopt, false, true}, false},
      {"everything", {"unix:path=/tmp/bus", true, true}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(session_bus_unreachable(c.facts), c.unreachable) << c.name;
}

}  // namespace
}  // namespace velmora::fw
