#pragma once
#include <gtest/gtest.h>

#include "core/ProcessState.h"

namespace kestra::test {

// Puts the process-wide state back to a fresh start's before every test, so a test never sees
// what an earlier one of the same program left (the program runs whole and shuffled in CI).
class FreshProcessState : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { ProcessState::Get().Reset(); }

  // After InitGoogleTest, before RUN_ALL_TESTS; gtest owns the listener.
  static void Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState); }
};

}  // namespace kestra::test
