/*
 * Sorts hosts into those that need a name lookup and those that do not, then follows one lookup
 * from pending to done by asking repeatedly. The answer is kept in the object until Forget drops
 * it, after which the same question starts over.
 */
#include "platform/HostLookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kestra {
namespace {

TEST(HostLookupTest, NumericAddressesAndLocalhostNeedNoLookup) {
  struct Case {
    const char* host;
    bool needsLookup;
  };
  // "192.168.1" has only three parts, so it counts as a name and not as a numeric address.
  const Case cases[] = {
      {"127.0.0.1", false}, {"192.168.43.1", false}, {"::1", false}, {"fe80::1", false},
      {"localhost", false}, {"", false},           {"nav.local", true}, {"192.168.1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HostLookup::NeedsLookup(c.host), c.needsLookup) << c.host;
}

TEST(HostLookupTest, ALookupRunsAwayFromTheCallerAndIsAskedAgainOnlyWhenForgotten) {
  HostLookup lookup;
  // "localhost" comes from the hosts file, so the test needs no name server.
  HostLookup::State state = lookup.Lookup("localhost");
  EXPECT_EQ(state, HostLookup::State::kPending) << "the call that starts a lookup never waits for it";
  // Polls at most 500 times, 10 ms apart, so a lookup that never finishes fails the test after
  // about five seconds.
  for (int i = 0; i < 500 && state == HostLookup::State::kPending; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = lookup.Lookup("localhost");
  }
  ASSERT_EQ(state, HostLookup::State::kDone) << lookup.Error();
  EXPECT_EQ(lookup.Address(), "127.0.0.1") << "IPv4 where the name has it";
  EXPECT_EQ(lookup.Lookup("localhost"), HostLookup::State::kDone);
  lookup.Forget();
  EXPECT_EQ(lookup.Lookup("localhost"), HostLookup::State::kPending) << "asked again";
}

}  // namespace
}  // namespace kestra
