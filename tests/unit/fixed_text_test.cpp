// The fixed-size texts of the setup's context.
#include <gtest/gtest.h>

#include "core/fixed_text.h"

using namespace core;

TEST(FixedText, CutsInsteadOfOverflowing) {
  FixedText<8> t("abcdefghijk");
  EXPECT_EQ(t.str(), "abcdefg");
  t = "ab";
  t += "cdefghij";
  EXPECT_EQ(t.str(), "abcdefg");
  EXPECT_EQ(t.size(), 7u);
  t.pop_back();
  EXPECT_EQ(t.back(), 'f');
}
