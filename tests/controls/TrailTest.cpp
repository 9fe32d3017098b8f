/*
 * Feeds blocks of position and activity to a trail display and checks the ring of positions, the
 * smoothed activity that gates drawing, and the pixels drawn from both. Tests that only read state
 * pass a null plug-in; those that draw attach the display to a TestEditor, push a block and then
 * render.
 */
#include "EditorFixture.h"
#include "controls/IVUFireDisplay.h"
#include "controls/Palette.h"

namespace {

constexpr IRECT kStrip(136, 448, 360, 468);

TEST(Trail, ColourRanksAndGeometry) {
  struct Case {
    int rank;
    IColor color;
  };
  // Alpha is the first component, so rank 0 is fully transparent and opacity grows to 195 at rank
  // 44, while the last component falls by 14 for every 11 ranks.
  const Case cases[] = {{0, IColor(0, 0, 0, 100)},      {11, IColor(48, 41, 29, 86)},
                        {22, IColor(97, 82, 58, 72)},   {33, IColor(146, 123, 88, 58)},
                        {44, IColor(195, 164, 117, 44)}};
  IVUFireDisplay t(nullptr, kStrip);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    EXPECT_EQ(t.mTrailColors[c.rank], c.color);
  }
  EXPECT_EQ(t.mTrailColors[45], IColor(255, 0, 0, 0));  // unused entries stay opaque black
  EXPECT_EQ(t.mRadius, 10);
  // The travel is the strip inset by the radius: 136 + 10 = 146 and 360 - 10 = 350.
  EXPECT_EQ(t.mMinX, 146);
  EXPECT_EQ(t.mMaxX, 350);
}

// The marker and circles appear only once the smoothed output passes the gate.
TEST(Trail, ActivityGateOpensAfterTheThirdBlock) {
  // Each block closes 0.005 of the gap to the input 0.1: 0.0005, then 0.0005 + 0.005 * 0.0995 =
  // 0.0009975, still under the gate of 0.001.
  const double expected[] = {0.0005, 0.0009975, 0.0014925125};
  TestEditor e;
  IVUFireDisplay* t = e.Attach(new IVUFireDisplay(e.plug, kStrip));
  const std::uint32_t black = PackColor(kColorBlack);
  for (int block = 0; block < 3; ++block) {
    SCOPED_TRACE(block);
    t->PushBlock(0.0, 0.1);
    EXPECT_NEAR(t->mActivity.load(), expected[block], 1e-12);
    e.Render();
    EXPECT_EQ(e.Pixel(146, 458) == black, block == 2);
  }
  t->mActivity = 0.001;  // exactly at the gate: nothing
  EXPECT_FALSE(t->Draw(e.g));
}

TEST(Trail, MarkerAtTheEndsOfTheStrip) {
  struct Case {
    double position;
    int left, right;  // marker columns, both drawn
    int circleX;
  };
  for (const Case& c : {Case{0.0, 146, 147, 146}, Case{1.0, 348, 349, 350}}) {
    SCOPED_TRACE(c.position);
    TestEditor e;
    IVUFireDisplay* t = e.Attach(new IVUFireDisplay(e.plug, kStrip));
    // Smoothing 0.5 towards 0.5 changes nothing, so a single block is enough to draw.
    t->mActivity = 0.5;
    t->PushBlock(c.position, 0.5);
    e.Render();
    const std::uint32_t black = PackColor(kColorBlack);
    EXPECT_EQ(e.Pixel(c.left, 448), black);
    EXPECT_EQ(e.Pixel(c.right, 467), black);
    EXPECT_NE(e.Pixel(c.left - 1, 458), black);
    EXPECT_NE(e.Pixel(c.right + 1, 458), black);
    // The newest circle, radius 8 round the centre, lights the strip there.
    EXPECT_NE(e.Pixel(c.circleX + (c.position > 0.5 ? -5 : 5), 458), TestEditor::kBlank);
    EXPECT_EQ(e.Pixel(c.circleX, 448), c.position > 0.5 ? TestEditor::kBlank : black);  // above the circle
  }
}

TEST(Trail, RingOverwritesTheOldestEntry) {
  IVUFireDisplay t(nullptr, kStrip);
  // Exactly one lap, so the slot after the newest holds the first push.
  for (int block = 1; block <= 45; ++block) t.PushBlock(block / 100.0, 0.0);
  const int oldest = (t.mTrailIndex.load() + 1) % t.mTrailLength;
  EXPECT_EQ(t.mTrail[oldest].load(), 0.01);
  EXPECT_EQ(t.mTrail[t.mTrailIndex.load()].load(), 0.45);
  t.PushBlock(0.46, 0.0);
  EXPECT_EQ(t.mTrailIndex.load(), oldest);
  EXPECT_EQ(t.mTrail[oldest].load(), 0.46);
  t.PushBlock(std::numeric_limits<double>::quiet_NaN(), 0.0);  // never reaches the pixel cast
  EXPECT_EQ(t.mTrail[t.mTrailIndex.load()].load(), 0.0);
}

}  // namespace
