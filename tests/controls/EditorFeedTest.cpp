#include <cmath>

#include "DisplayEditor.h"
#include "controls/DisplayMapping.h"

namespace {

// Played from the start: the initialisation leaves "Oversample" as it was and
// starts no fade-in, so the output is at full level from the first frame.
TEST(EditorFeed, MetersReadoutsTrailAndBandsFollowTheSignal) {
  DisplayEditor e;
  e.Play(0.5, 40);
  Ferromantle& p = *e.plug;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.mMeter[i]->GetValue(), 0.5, 0.01) << i;
  for (int i = 0; i < 4; ++i) EXPECT_GT(p.mMeterBar[i]->GetValue(), 0.1) << i;
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_NEAR(e.OutReadout(ch)->mHeld.load(), 0.5, 0.01);
    EXPECT_EQ(p.mGrMeter[ch]->GetValue(), 0.0);  // nothing clipped at 0 dB thresholds
    EXPECT_EQ(p.mGrReadout[ch]->mHeld.load(), 0.0);
    EXPECT_GT(p.mSlowPeak[ch].load(), 0.1);
    EXPECT_GT(p.mRms[ch].load(), 0.05);
  }
  // Both peaks were 0.5 from the start; the activity rises towards them,
  // 0.5 (1 - 0.995^n) after n blocks at most.
  const double activityAt40 = 0.5 * (1 - std::pow(0.995, 40));
  EXPECT_GT(p.mFireDisplay->mActivity.load(), 0.99 * activityAt40);
  EXPECT_LT(p.mFireDisplay->mActivity.load(), activityAt40);
  EXPECT_EQ(p.mFireDisplay->mTrailIndex.load(), 40);
  // 40 blocks of 512 samples make 24 columns of 846 samples.
  for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(p.mHistory[i]->mNewest.load(), 24) << i;
  EXPECT_NEAR(p.mHistory[0]->mColumnLevel[24].load(), 0.5, 0.01);
  EXPECT_NEAR(p.mHistory[1]->mColumnLevel[24].load(), 0.5, 0.01);
  EXPECT_EQ(p.mHistory[2]->mColumnLevel[24].load(), 1.0);  // the thresholds at rest
  EXPECT_EQ(p.mHistory[4]->mColumnLevel[24].load(), 0.0);  // "Clip-Show" is off by default
}

// At the default setting both thresholds are 0 dB: there is no distance to
// measure, and the trail rests at the start instead of receiving 0/0.
TEST(EditorFeed, ThresholdPositionWithEqualThresholds) {
  struct Case {
    const char* name;
    double start, stop;
  };
  const Case cases[] = {{"default setting", 1.0, 1.0}, {"within 1e-12", 0.5, 0.5 + 1e-13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayEditor e;
    e.plug->mThreshStart = c.start;
    e.plug->mThreshStop = c.stop;
    e.Play(0.9, 3);
    EXPECT_EQ(e.plug->mThreshPosition.load(), 0.0);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(e.plug->mFireDisplay->mTrail[i].load(), 0.0);
  }
}

TEST(EditorFeed, PauseAndShowSwitchesGateTheHistories) {
  DisplayEditor e;
  e.SetParam(kPause, 1);
  e.Play(0.5, 4);
  EXPECT_EQ(e.plug->mHistory[0]->mNewest.load(), 0);  // frozen
  e.SetParam(kPause, 0);
  e.SetParam(kInBypass, 0);
  e.SetParam(kClipBypass, 1);
  EXPECT_TRUE(e.plug->mHistory[0]->mHidden.load());
  EXPECT_FALSE(e.plug->mHistory[4]->mHidden.load());
  e.Play(0.5, 4);
  EXPECT_GT(e.plug->mHistory[0]->mNewest.load(), 0);
  EXPECT_EQ(e.plug->mHistory[0]->mColumnLevel[1].load(), 0.0);  // hidden traces get 0
  EXPECT_GT(e.plug->mHistory[1]->mColumnLevel[1].load(), 0.05);  // fading in
}

TEST(DisplayParams, FloorReachesEveryDisplayAndScale) {
  DisplayEditor e;
  e.SetParam(kMeterScale, -60.0);
  Ferromantle& p = *e.plug;
  EXPECT_EQ(p.mMeterFloorDb.load(), -60.0);
  const double amp = FloorAmpFromDb(-60.0);
  for (IMeter* m : p.mMeter) EXPECT_EQ(m->mFloorAmp.load(), amp);
  for (IMeterBar* m : p.mMeterBar) EXPECT_EQ(m->mFloorDb.load(), -60.0);
  for (IMeter* m : p.mGrMeter) EXPECT_EQ(m->mFloorDb.load(), -60.0);
  for (IMeterBar* m : p.mGrMeterBar) EXPECT_EQ(m->mFloorDb.load(), -60.0);
  for (IMeterRange* m : p.mMeterRange) EXPECT_EQ(m->mFloorAmp.load(), amp);
  for (rHx2* h : p.mHistory) EXPECT_EQ(h->mFloorAmp.load(), amp);
  for (vuLines* s : p.mScale) EXPECT_EQ(s->mFloorDb.load(), -60.0);
  EXPECT_EQ(static_cast<int>(p.mScale[0]->mTickY[11].load()), 74);  // -3 dB at -60
}

TEST(DisplayParams, RecolourWritesOnlyComponentsInRange) {
  struct Case {
    const char* name;
    int id;
    double v;
    int control;  // 0 input history, 1 input meter, 2 range, 3 output history, 4 output meter,
                  // 5 clip history, 6 gain-reduction meter, 7 gain-reduction bar,
                  // 8 threshold-left history, 9 threshold-right history
    IColor expected;
  };
  const Case cases[] = {
      {"In Color 255: history keeps blue", kInColor, 255, 0, IColor(165, 85, 255, 228)},
      {"In Color 255: meter blue 0", kInColor, 255, 1, IColor(165, 85, 255, 0)},
      {"In Color 2: history keeps red", kInColor, 2, 0, IColor(165, 27, 2, 253)},
      {"In Color 2: meter red 0", kInColor, 2, 1, IColor(165, 0, 2, 253)},
      {"In Color 2: range keeps red", kInColor, 2, 2, IColor(165, 27, 2, 253)},
      {"Out Color 100: history keeps green", kOutColor, 100, 3, IColor(130, 155, 18, 100)},
      {"Out Color 100: meter green 0", kOutColor, 100, 4, IColor(130, 155, 0, 100)},
      {"Clip Color 100: history keeps green", kClipColor, 100, 5, IColor(140, 100, 88, 0)},
      {"Clip Color 100: meter keeps green", kClipColor, 100, 6, IColor(140, 100, 88, 0)},
      {"Clip Color 167: meter green 0", kClipColor, 167, 6, IColor(140, 167, 0, 0)},
      {"Clip Color 167: history keeps green", kClipColor, 167, 5, IColor(140, 167, 88, 0)},
      {"Clip Color 200: bar", kClipColor, 200, 7, IColor(255, 200, 50, 0)},
      {"Thresh Color 0: left gets blue 60", kThreshColor, 0, 8, IColor(0, 0, 0, 60)},
      {"Thresh Color 0: right gets red 130", kThreshColor, 0, 9, IColor(0, 130, 0, 0)},
      {"Thresh Color 100: left", kThreshColor, 100, 8, IColor(0, 0, 50, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayEditor e;
    Ferromantle& p = *e.plug;
    // Back to the colours the layout builds them with.
    p.mHistory[0]->mColor = kColorInput;
    p.mMeter[0]->mColor = kColorInput;
    p.mMeterRange[0]->mColor = kColorInput;
    p.mHistory[1]->mColor = kColorOutput;
    p.mMeter[2]->mColor = kColorOutput;
    p.mHistory[4]->mColor = kColorClip;
    p.mGrMeter[0]->mColor = kColorClip;
    p.mGrMeterBar[0]->mColor = kColorClipBar;
    p.mHistory[2]->mColor = IColor(200, 0, 0, 0);
    p.mHistory[3]->mColor = IColor(200, 0, 0, 0);
    e.SetParam(c.id, c.v);
    const RelaxedColor* colors[10] = {
        &p.mHistory[0]->mColor, &p.mMeter[0]->mColor,    &p.mMeterRange[0]->mColor,
        &p.mHistory[1]->mColor, &p.mMeter[2]->mColor,    &p.mHistory[4]->mColor,
        &p.mGrMeter[0]->mColor, &p.mGrMeterBar[0]->mColor, &p.mHistory[2]->mColor,
        &p.mHistory[3]->mColor};
    EXPECT_EQ(colors[c.control]->Get(), c.expected);
  }
}

TEST(DisplayParams, SmoothingAndHistoryReset) {
  DisplayEditor e;
  Ferromantle& p = *e.plug;
  e.SetParam(kInSmooth, 1.5);
  EXPECT_NEAR(p.mHistory[0]->mRelease.load(), 0.99671, 1e-5);
  EXPECT_EQ(p.mHistory[2]->mRelease.load(), p.mHistory[2]->mAttack);  // thresholds keep theirs
  e.Play(0.5, 4);
  ASSERT_GT(p.mHistory[1]->mColumnLevel[1].load(), 0.0);
  const int newest = p.mHistory[1]->mNewest.load();
  e.SetParam(kHistoryReset, 1);
  for (rHx2* h : p.mHistory)
    for (int i = 0; i < h->mNumColumns; ++i) ASSERT_EQ(h->mColumnLevel[i].load(), 0.0);
  EXPECT_EQ(p.mHistory[1]->mNewest.load(), newest);  // the write position stays
}

// One picture of every display kind, fed by the engine, checked at a few pixels.
TEST(EditorFeed, RendersTheDisplaysOfTheSignal) {
  DisplayEditor e;
  e.Play(0.5, 40);
  e.Render();
  // Input meter: 0.5 reaches row 118; above it only the bar and the scale.
  EXPECT_NE(e.Pixel(586, 200), TestEditor::kBlank);
  EXPECT_EQ(e.Pixel(580, 100), TestEditor::kBlank);
  // Output meter with its range band: coloured inside, inset edge too.
  EXPECT_NE(e.Pixel(670, 200), TestEditor::kBlank);
  // Gain-reduction meters: no reduction, nothing at mid height.
  EXPECT_EQ(e.Pixel(629, 150), TestEditor::kBlank);
  // History: the input and output traces fill below row 118.
  EXPECT_NE(e.Pixel(548, 200), TestEditor::kBlank);
  EXPECT_EQ(e.Pixel(548, 100), TestEditor::kBlank);
  // Scale line at -3 dB on the history's left edge.
  EXPECT_EQ(e.Pixel(44, 91), PackColor(kColorBlack));
  // Trail: the marker at the start of the strip.
  EXPECT_EQ(e.Pixel(146, 458), PackColor(kColorBlack));
  // Output readout: something drawn in its box.
  int lit = 0;
  for (int y = 48; y < 64; ++y)
    for (int x = 658; x < 682; ++x) lit += e.Pixel(x, y) != TestEditor::kBlank;
  EXPECT_GT(lit, 5);
}

}  // namespace
