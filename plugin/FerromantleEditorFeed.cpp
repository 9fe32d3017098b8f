#include <algorithm>

#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/ITextVU.h"
#include "controls/IVUFireDisplay.h"
#include "controls/rHx2.h"
#include "framework/graphics/IGraphics.h"
#include "plugin/Ferromantle.h"

// The engine's hand-over to the editor's displays. Both run on the audio
// thread while the plug-in has its graphics object: every value goes into a
// relaxed-atomic field of a control that the editor's thread draws from, so
// nothing here locks, allocates or waits. A control the editor does not
// have (a null pointer, an index of -1) is skipped.

namespace {
double Clamp01(double v) noexcept { return std::clamp(v, 0.0, 1.0); }

void Feed(IControl* control, double value) noexcept {
  if (control) control->SetValueFromPlug(value);
}
}  // namespace

void Ferromantle::PushHistoryBlock(const double* inLevel, const double* outLevel,
                                   const double* clipLevel, const double* threshL,
                                   const double* threshR, int n) noexcept {
  // A history off its "show" switch scrolls on with silence.
  constexpr int kChunk = 64;
  static constexpr double kSilence[kChunk] = {};
  const bool showThresh = mShowThresh;
  const bool show[5] = {mShowIn, mShowOut, showThresh, showThresh, mShowClip};
  const double* const source[5] = {inLevel, outLevel, threshL, threshR, clipLevel};
  for (int done = 0; done < n; done += kChunk) {
    const int chunk = std::min(kChunk, n - done);
    rHx2* histories[5];
    const double* values[5];
    int count = 0;
    for (int k = 0; k < 5; ++k) {
      if (!mHistory[k]) continue;
      histories[count] = mHistory[k];
      values[count++] = show[k] ? source[k] + done : kSilence;
    }
    rHx2::PushBlocks(histories, values, count, chunk);
  }
}

void Ferromantle::FeedEditorBlock() noexcept {
  IGraphics* g = GetGUI();
  if (!g) return;
  // The output readouts take the follower unclamped, so an over shows its
  // real size; every bar takes it clamped to full scale.
  for (int ch = 0; ch < 2; ++ch)
    if (mOutReadoutIdx[ch] >= 0) g->SetControlFromPlug(mOutReadoutIdx[ch], mEnv[2 + ch].Value());
  for (int i = 0; i < 4; ++i) Feed(mMeter[i], Clamp01(mEnv[i].Value()));
  for (int i = 0; i < 4; ++i) Feed(mMeterBar[i], Clamp01(mEnv[8 + i].Value()));
  for (int ch = 0; ch < 2; ++ch) Feed(mGrMeter[ch], Clamp01(mEnv[6 + ch].Value()));
  for (int ch = 0; ch < 2; ++ch) Feed(mGrMeterBar[ch], Clamp01(mEnv[4 + ch].Value()));
  for (int ch = 0; ch < 2; ++ch)
    if (mGrReadout[ch]) mGrReadout[ch]->SetValueFromPlug(Clamp01(mEnv[16 + ch].Value()));
  if (mFireDisplay)
    mFireDisplay->PushBlock(mThreshPosition,
                            std::max(Clamp01(mEnv[3].Value()), Clamp01(mEnv[2].Value())));
  for (int ch = 0; ch < 2; ++ch) mSlowPeak[ch] = Clamp01(mEnv[14 + ch].Value());
  for (int ch = 0; ch < 2; ++ch) mRms[ch] = mEnv[12 + ch].GetRms();
}
