#include <gtest/gtest.h>

#include "support/FreshProcessState.h"

// The main of every test program without a toolkit of its own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kestra::test::FreshProcessState::Install();
  return RUN_ALL_TESTS();
}
