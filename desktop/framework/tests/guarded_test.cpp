/*
 * Checks that Guarded gives access to its value until it is poisoned, after which reads come back
 * empty and writes are refused.
 */
#include "velmora/framework/guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using velmora::fw::Guarded;

TEST(Guarded, ReadsAndWritesUntilPoisoned) {
  Guarded<std::string> value("a");
  EXPECT_EQ(value.read(), "a");
  EXPECT_TRUE(value.write("b"));
  EXPECT_EQ(value.with([](std::string& v) { return v + "!"; }), "b!");

  value.poison_for_test();
  EXPECT_FALSE(value.read().has_value());
  EXPECT_FALSE(value.write("c"));
  EXPECT_FALSE(value.with([](std::string& v) { v = "d"; }));
}

TEST(Guarded, AFailingHolderPoisonsTheLock) {
  Guarded<int> value(1);
  // The exception still reaches the caller; poisoning happens on its way out of with.
  EXPECT_THROW(value.with([](int&) -> int { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_TRUE(value.poisoned());
  EXPECT_FALSE(value.read().has_value());
}
