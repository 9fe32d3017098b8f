#include "dsp/LatencyDelayLine.h"

#include <gtest/gtest.h>

namespace {

// Index at which an impulse fed first comes back out.
int ImpulseDelay(LatencyDelayLine& line, int maxSamples) {
  for (int i = 0; i < maxSamples; ++i)
    if (line.Process(i == 0 ? 1.0 : 0.0) == 1.0) return i;
  return -1;
}

TEST(LatencyDelayLine, LengthNDelaysByNMinusOne) {
  for (int n : {2, 3, 47, 1024}) {
    LatencyDelayLine line(n);
    EXPECT_EQ(ImpulseDelay(line, 2048), n - 1) << n;
  }
}

// Below two slots the read position would start outside the ring: such a
// length, built or resized to, is held to two, and the positions stay
// within the storage however long the line runs.
TEST(LatencyDelayLine, LengthsBelowTwoAreHeldToTwo) {
  for (int n : {1, 0, -1, -1000}) {
    SCOPED_TRACE(n);
    LatencyDelayLine built(n), resized(47);
    resized.Resize(n);
    for (LatencyDelayLine* line : {&built, &resized}) {
      EXPECT_EQ(line->Length(), 2);
      EXPECT_GE(line->Capacity(), 2);
      EXPECT_EQ(ImpulseDelay(*line, 8), 1);
      for (int i = 0; i < 100; ++i) {
        line->Process(1.0);
        ASSERT_LT(line->WriteIndex(), 2);
        ASSERT_LT(line->ReadIndex(), 2);
      }
    }
  }
}

TEST(LatencyDelayLine, ResizeToTheSameLengthKeepsEverything) {
  LatencyDelayLine line(47);
  for (int i = 0; i < 10; ++i) line.Process(i + 1.0);
  line.Resize(47);
  EXPECT_EQ(line.WriteIndex(), 10);
  EXPECT_EQ(line.ReadIndex(), 11);
  // The sample fed 46 samples before comes out next: the 1.0 written first.
  for (int i = 10; i < 46; ++i) line.Process(0.0);
  EXPECT_EQ(line.Process(0.0), 1.0);
}

TEST(LatencyDelayLine, ShrinkingKeepsTheStorageAndItsSlots) {
  LatencyDelayLine line(1024);
  for (int i = 0; i < 100; ++i) line.Process(i + 1.0);
  line.Resize(47);
  EXPECT_EQ(line.Capacity(), 1024);
  EXPECT_EQ(line.Length(), 47);
  EXPECT_EQ(line.WriteIndex(), 0);
  EXPECT_EQ(line.ReadIndex(), 1);
  for (int i = 0; i < 47; ++i) EXPECT_EQ(line.Slot(i), i + 1.0) << i;
  // The old slot 1 plays out first, then the ring wraps at slot 46.
  EXPECT_EQ(line.Process(0.0), 2.0);
}

TEST(LatencyDelayLine, GrowingPastTheCapacityStartsFromSilence) {
  LatencyDelayLine line(47);
  for (int i = 0; i < 47; ++i) line.Process(1.0);
  line.Resize(1024);
  EXPECT_EQ(line.Capacity(), 1024);
  for (int i = 0; i < 1024; ++i) EXPECT_EQ(line.Slot(i), 0.0);
  EXPECT_EQ(ImpulseDelay(line, 2048), 1023);
}

TEST(LatencyDelayLine, ClearZeroesTheWholeCapacity) {
  LatencyDelayLine line(1024);
  for (int i = 0; i < 1024; ++i) line.Process(1.0);
  line.Resize(47);
  for (int i = 0; i < 5; ++i) line.Process(1.0);
  line.Clear();
  EXPECT_EQ(line.WriteIndex(), 0);
  EXPECT_EQ(line.ReadIndex(), 1);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(line.Slot(i), 0.0) << i;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(line.Process(0.0), 0.0);
}

}  // namespace
