// The evaluator and the built-in functions over the test file's records.
#include <gtest/gtest.h>

#include <string>

#include "evaluator_test_support.h"

using namespace calc_test;

namespace {

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    SetUpEvaluatorFile();
  }
};

TEST_F(Evaluator, Smoke) {
  EXPECT_EQ(Eval("1 + 1"), "2");
  EXPECT_EQ(Eval("Round(2.675; 2)"), "2.68");
}

}  // namespace
