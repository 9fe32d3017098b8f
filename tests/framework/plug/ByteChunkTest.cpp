/*
 * Checks that values put into a ByteChunk come back by byte offset, each Get answering the offset
 * just after what it read.
 */
#include "framework/plug/ByteChunk.h"

#include <gtest/gtest.h>

TEST(ByteChunk, AppendsLittleEndianAndReadsBack) {
  ByteChunk c;
  c.Put(int32_t{0x01020304});
  c.Put(1.5);
  ASSERT_EQ(c.Size(), 12);
  EXPECT_EQ(c.GetBytes()[0], 0x04);
  EXPECT_EQ(c.GetBytes()[3], 0x01);
  int32_t i = 0;
  double d = 0.0;
  EXPECT_EQ(c.Get(&i, 0), 4);
  EXPECT_EQ(c.Get(&d, 4), 12);
  EXPECT_EQ(i, 0x01020304);
  EXPECT_EQ(d, 1.5);
}

TEST(ByteChunk, ReadPastTheEndAnswersMinusOneAndLeavesTheOutput) {
  ByteChunk c;
  c.Put(int32_t{7});
  double d = 42.0;
  int32_t i = 9;
  EXPECT_EQ(c.Get(&d, 0), -1);
  EXPECT_EQ(d, 42.0);
  // From byte 1 only three of the four bytes are left, so a partial read is refused.
  EXPECT_EQ(c.Get(&i, 1), -1);
  EXPECT_EQ(c.Get(&i, -4), -1);
  EXPECT_EQ(c.Get(&i, 4), -1);
  EXPECT_EQ(i, 9);
}
