#include <algorithm>

#include "controls/rHx2.h"
#include "plugin/Ferromantle.h"

namespace {
constexpr double kMeterK = VU_Envelope::kMeterK;
constexpr double kPeakK = -2.0;  // the readouts' and slow peaks' faster settling

struct FollowerTimes {
  int index;
  double attackMs, releaseMs, k;
};
// In the order they are set; 12 and 13 (the RMS averagers) are set apart.
constexpr FollowerTimes kFollowerTimes[] = {
    {0, 1e-7, 300, kMeterK},  {1, 1e-7, 300, kMeterK},  {2, 1e-7, 300, kMeterK},
    {3, 1e-7, 300, kMeterK},  {8, 5, 5000, kMeterK},    {9, 5, 5000, kMeterK},
    {10, 5, 5000, kMeterK},   {11, 5, 5000, kMeterK},   {14, 1e-6, 5000, kPeakK},
    {15, 1e-6, 5000, kPeakK}, {16, 1e-6, 5000, kPeakK}, {17, 1e-6, 5000, kPeakK},
};
constexpr FollowerTimes kLateFollowerTimes[] = {
    {4, 5, 5000, kMeterK}, {5, 5, 5000, kMeterK}, {6, 1e-7, 300, kPeakK}, {7, 1e-7, 300, kPeakK},
};
constexpr double kRmsAverageMs = 500.0;
}  // namespace

void Ferromantle::Reset() {
  WDL_MutexLock lock(GetMutexPtr());
  {
    // The clears below reshape what a running block walks: wait for it.
    EngineReconfigureScope scope(mEngineGuard);
    int group = kClearAll;
    mHub->Broadcast(kMsgClearHeld, &group);
    for (auto& line : mDryDelay) line.Clear();
    for (auto& band : mBandDelay)
      for (auto& line : band) line->Clear();
    for (auto& filter : mCrossover) filter.Reset();
    for (auto& pair : mOversampler) pair.Reset();
    const double fs = GetSampleRate();
    for (const auto& t : kFollowerTimes) mEnv[t.index].SetTimes(t.attackMs, t.releaseMs, fs, t.k);
    mEnv[12].SetAverageTime(kRmsAverageMs, fs);
    mEnv[13].SetAverageTime(kRmsAverageMs, fs);
    for (const auto& t : kLateFollowerTimes)
      mEnv[t.index].SetTimes(t.attackMs, t.releaseMs, fs, t.k);
    // The histories count their columns and smooth their traces in samples.
    for (rHx2* h : mHistory)
      if (h) h->FollowSampleRate();
  }
  // The crossovers are designed for a sample rate; one set after they were
  // designed (a host changes the stream format) needs them designed again.
  SetupCrossovers();
  if (mLatencyPending) {
    SetLatency(mLatencyRequest);
    if (GetLatency() == mLatencyRequest) mLatencyPending = false;
  }
  // A reset keeps the setting; the current A/B slot follows it, with no panel.
  mAB.Store(-1, -1);
}

void Ferromantle::Settle() {
  WDL_MutexLock lock(GetMutexPtr());
  // The glides belong to the audio thread: no block may run while they move.
  EngineReconfigureScope scope(mEngineGuard);
  // A long silence releases each envelope to the start, and a quiet channel
  // hands its envelope to its held threshold; equal held thresholds give
  // the start under every "Thresh-Calc", and "Link" holds the start itself.
  // The envelope comes to rest on the start exactly, so nothing is rounded.
  const double start = std::clamp(double(mThreshStart), 0.0, 1.0);
  for (auto& env : mThreshEnv) env.mValue = start;
  mLinkEnvelopeStart = -1.0;
  mHeldThreshL = mHeldThreshR = start;
  mThreshL = mThreshR = start;
  mThreshPosition = 0.0;
  // A fade hides the switch of filters and delay lines under running audio;
  // a stream that starts here meets them at rest.
  mFadeIn = false;
  mFadeInCount = 0;
}
