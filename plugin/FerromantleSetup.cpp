#include "dsp/CrossoverBands.h"
#include "plugin/Ferromantle.h"

namespace {
// Polyphase rows of the oversamplers: 32 interpolator taps and 63 decimator
// taps per input sample at every factor, so the latency is the same for all.
constexpr int kInterpTapsPerRow = 32;
constexpr int kDecimTapsPerRow = 63;
constexpr double kKbdAlpha = 2.0;
}  // namespace

void Ferromantle::SetupOversampling() {
  WDL_MutexLock lock(GetMutexPtr());
  {
    EngineReconfigureScope scope(mEngineGuard);
    const int request = mOversampleRequest;
    if (request == 0 || mBypass) {
      // The delay lines keep what they hold and play it out when
      // oversampling comes back with the same length.
      mOversampleFactor = 0;
      mLatencyRequest = 0;
    } else {
      const int factor = request == 2 ? 2 : request == 4 ? 4 : 8;
      mOversampleFactor = factor;
      for (int p = 0; p < 6; ++p) {
        mOversampler[p].mDown->Design(factor, kDecimTapsPerRow * factor, kWindowKbd,
                                      0.47 / factor, kKbdAlpha);
        mOversampler[p].SetFactor(kInterpTapsPerRow * factor, kWindowKbd, factor,
                                  0.5 / factor, kKbdAlpha);
      }
      const int latency =
          (mOversampler[0].mUp->TapsPerPhase() + mOversampler[0].mDown->TapsPerPhase()) / 2;
      mLatencyRequest = latency;
      for (auto& band : mBandDelay)
        for (auto& line : band) line->Resize(latency);
      for (auto& line : mDryDelay) line.Resize(latency);
    }
    mLatencyPending = true;
  }
  SetupCrossovers();
}

void Ferromantle::SetupCrossovers() {
  CascadeFilter design[4];
  DesignCrossoverGroup(design, mHpfHz, mLpfHz, GetSampleRate());
  CrossoverHandover::Designs designs;
  for (int i = 0; i < 4; ++i) designs[i] = design[i].GetCoefficients();
  mCrossoverHandover.Publish(designs);
}

void Ferromantle::UpdateBandGains() {
  const int select = mGainSelect;
  const double gains[3] = {mLowGain, mMidGain, mHighGain};
  for (int b = 0; b < 3; ++b) {
    const BandGainPair pair = StageBandGain(select, gains[b]);
    mBandGain[b][0] = pair.pre;
    mBandGain[b][1] = pair.post;
  }
}
