#include "dsp/CrossoverBands.h"
#include "plugin/Ferromantle.h"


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
      // Pairs 6 and 7 are never processed and keep their first design.
      for (int p = 0; p < 6; ++p) mOversampler[p].DesignForFactor(factor);
      const int latency = mOversampler[0].LatencySamples();
      mLatencyRequest = latency;
      // A line of length n delays by n - 1: one slot more than the latency
      // keeps the paths beside the oversamplers on the same sample as them.
      for (auto& band : mBandDelay)
        for (auto& line : band) line->Resize(latency + 1);
      for (auto& line : mDryDelay) line.Resize(latency + 1);
    }
    mLatencyPending = true;
  }
  SetupCrossovers();
}

void Ferromantle::SetupCrossovers() {
  CascadeFilter design[kCrossoverGroupSize];
  DesignCrossoverGroup(design, mHpfHz, mLpfHz, GetSampleRate());
  CrossoverHandover::Designs designs;
  for (int i = 0; i < kCrossoverGroupSize; ++i) designs[i] = design[i].GetCoefficients();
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
