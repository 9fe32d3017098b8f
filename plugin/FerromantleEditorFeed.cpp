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

static_assert(rHx2::kRowLanes == 8, "the engine gathers history rows of eight");

void Ferromantle::PushHistoryBlock(const double (*rows)[8], int n) noexcept {
  rHx2* const histories[rHx2::kRowLanes] = {mHistory[0], mHistory[1], mHistory[2],
                                            mHistory[3], mHistory[4]};
  // A history off its "show" switch scrolls on with silence.
  const bool showThresh = mShowThresh;
  const unsigned shown = (mShowIn ? 1u : 0u) | (mShowOut ? 2u : 0u) |
                         (showThresh ? 12u : 0u) | (mShowClip ? 16u : 0u);
  rHx2::PushRows(histories, rows, shown, n);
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
