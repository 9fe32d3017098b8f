#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "dsp/CrossoverBands.h"
#include "dsp/CrossoverLanes.h"
#include "plugin/BlockFloatingPointMode.h"
#include "plugin/ClipLaw.h"
#include "plugin/Ferromantle.h"
#include "plugin/FerromantleChannel.h"
#include "plugin/FollowerBank.h"

namespace {
constexpr double kEps = 2.22045e-15;
// A sample the host hands over that is not a number (or infinite) would
// settle in the crossover and oversampler states and silence the output for
// good; it enters the engine as silence instead.
inline double Sanitize(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

// Frames per stretch: the crossovers run ahead over this many samples, then
// the per-sample chain consumes their bands.
constexpr int kStretch = 64;

// The crossover lanes: wet split of channels 0 and 1, dry split of the left
// and right input; each lane's filters are the crossover group of its index.
enum { kWet0 = 0, kWet1 = 1, kDryL = 2, kDryR = 3 };

// Which filters of a group the formation uses (SplitBands): with both corners
// low = group[4](group[0]) in outA, mid = group[3](group[2]) in outC and
// high = group[1](group[2]) in outB; with the low band alone low = group[0],
// mid = group[2]; with the high band alone mid = group[3], high = group[1].
// The dry input is split and summed again the same way through its own
// group, so that the mix adds it back with the wet path's phase; so is a
// channel that mid/side leaves unclipped, through its channel's group.
CrossoverLanes::Lane LaneFilters(CascadeFilter* g, bool formsLow, bool formsHigh) noexcept {
  if (formsLow && formsHigh) return {&g[0], &g[2], &g[3], &g[1], &g[kCrossoverAllpass]};
  if (formsLow) return {&g[0], &g[2]};
  return {&g[3], &g[1]};
}
inline Ferromantle::ChannelResult PlainClip(OversamplerPair& midPair, double x, double t,
                                            const Ferromantle::FrameSettings& f) noexcept {
  double e;
  const double y = ClipLaw(x, f.inGain, t, f.clipShape, f.harmonics, e);
  midPair.mLastAbs = std::fabs(x);
  midPair.mLastExcess = e;
  midPair.mLastOut = y;
  return {f.outGain * y, std::fabs(x) * f.inGain, e};
}

}  // namespace

Ferromantle::FrameSettings Ferromantle::ReadFrameSettings(int factor) const noexcept {
  FrameSettings f;
  f.inGain = mInGain;
  f.clipShape = mClipShape;
  f.harmonics = mHarmonics;
  // With the second clip the output gain follows it, in block processing.
  f.outGain = (mDouble && factor != 0) ? 1.0 : double(mOutGain);
  for (int b = 0; b < 3; ++b)
    for (int k = 0; k < 2; ++k) f.bandGain[b][k] = mBandGain[b][k];
  f.factor = factor;
  f.gainSelect = mGainSelect;
  f.lowProcess = mLowProcess;
  f.midProcess = mMidProcess;
  f.highProcess = mHighProcess;
  f.lowSolo = mLowSolo;
  f.midSolo = mMidSolo;
  f.highSolo = mHighSolo;
  f.hasLowBand = mHasLowBand;
  f.hasHighBand = mHasHighBand;
  return f;
}

void Ferromantle::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) noexcept {
  BlockFloatingPointMode fpMode;
  if (!mEngineGuard.TryEnterBlock()) {
    // A reconfiguration (oversampling set-up, reset) is reshaping the
    // engine's storage: this one block is left silent rather than read
    // half-built delay lines. An oversampling change fades in after it anyway.
    for (int c = 0; c < 2; ++c) std::fill(outputs[c], outputs[c] + std::max(nFrames, 0), 0.0);
    return;
  }
  ProcessBlock(inputs, outputs, nFrames);
  mEngineGuard.LeaveBlock();
}

void Ferromantle::ProcessBlock(double** inputs, double** outputs, int nFrames) noexcept {
  // Crossover designs made since the last block take effect from its start.
  CrossoverHandover::Designs designs;
  if (mCrossoverHandover.Take(designs))
    for (int i = 0; i < 4 * kCrossoverGroupSize; ++i)
      mCrossover[i].SetCoefficientsKeepingOutput(designs[i % kCrossoverGroupSize]);

  if (mLatencyPending) {
    const int request = mLatencyRequest;
    SetLatency(request);
    if (GetLatency() == request) mLatencyPending = false;
  }

  const double fs = GetSampleRate();
  const double threshStart = mThreshStart;
  for (auto& env : mThreshEnv) env.Refresh(threshStart, mThreshStop, mAttackMs, mReleaseMs, fs);
  const double linkStart = mLinkEnvelopeStart;
  if (linkStart >= 0.0) {
    for (auto& env : mThreshEnv) env.mValue = linkStart;
    mLinkEnvelopeStart = -1.0;
  }

  const double nf = FadeInLength(fs);
  const int nfWhole = static_cast<int>(nf);
  const double halfWidth = mWidth * 0.5;
  const int factor = mOversampleFactor;  // changes only while the guard is held
  const bool hasGui = GetGUI() != nullptr;

  // The setting of this block: a change made while it runs takes effect with
  // the next block, and one block never mixes two settings.
  const FrameSettings f = ReadFrameSettings(factor);
  const bool bypass = mBypass, msMode = mMSMode, mSolo = mMSolo, sSolo = mSSolo;
  const bool link = mLink, secondClip = mDouble && mOversampleRequest != 0, pause = mPause;
  const double mGain = mMGain, sGain = mSGain, outGain = mOutGain, mix = mMix;
  const double inGain = f.inGain, excessScale = 1.0 / inGain;
  const int threshCalc = mThreshCalc;
  // Mid/side leaves a channel unclipped when only the other one's "Process"
  // switch is on.
  const bool mProc = mMProcess, sProc = mSProcess;
  const bool clip0 = !msMode || mProc || !sProc, clip1 = !msMode || sProc || !mProc;
  // Every split of this block has one formation: the bands that exist, or
  // in post mode both corners when neither band exists.
  const bool formsLow = f.FormsLowBand(), formsHigh = f.FormsHighBand();
  // The dry signal carries the wet path's crossover phase unless the wet path
  // is effectively unsplit.
  const bool rawDry = (f.gainSelect == kGainSelectSideChain && !f.lowProcess && !f.midProcess &&
                       (!f.highProcess || mix >= 1.0)) ||
                      (!formsLow && !formsHigh);

  // Plain mode without oversampling, both channels clipped: what
  // ProcessChannel does there, without the call.
  const bool plainAtHostRate = factor == 0 && clip0 && clip1 && !f.lowProcess &&
                               !f.midProcess && !f.highProcess &&
                               f.gainSelect == kGainSelectSideChain;
  double threshL = mThreshL, threshR = mThreshR;
  // The glides in locals for the block (they are the audio thread's alone):
  // the output stores could otherwise alias them and force a reload per sample.
  ThresholdEnvelope threshEnv[2] = {mThreshEnv[0], mThreshEnv[1]};
  double heldL = mHeldThreshL, heldR = mHeldThreshR;

  LatencyDelayLine* delays0[3] = {mBandDelay[0][0].get(), mBandDelay[1][0].get(),
                                  mBandDelay[2][0].get()};
  LatencyDelayLine* delays1[3] = {mBandDelay[0][1].get(), mBandDelay[1][1].get(),
                                  mBandDelay[2][1].get()};

  FollowerBank followers;
  followers.Load(mEnv);
  double meanSquare0 = mEnv[12].MeanSquare(), meanSquare1 = mEnv[13].MeanSquare();
  const double average0 = mEnv[12].AverageCoef(), average1 = mEnv[13].AverageCoef();

  // The splits in front of the clipper and of the dry path depend on the
  // input alone: they run ahead, four filters' lanes side by side.
  // A channel that mid/side leaves unclipped is split here wherever the
  // clipped one is split, also in post mode at the host rate: below the
  // threshold the clip is a gain, so splitting ahead of it or after it is the
  // same. Oversampled post mode splits it later, in ProcessChannel.
  const bool anyProcess = f.AnyProcess();
  const bool splitsFirst = (f.hasLowBand || f.hasHighBand) &&
                           (anyProcess || f.gainSelect == kGainSelectIn);
  const bool unclippedSplits = f.UnclippedFollowsSplit() && !f.UnclippedSplitsDelayed();
  const bool twoCorners = formsLow && formsHigh;
  CrossoverLanes lanes;
  lanes.twoCorners = twoCorners;
  auto group = [&](int lane) noexcept { return &mCrossover[lane * kCrossoverGroupSize]; };
  if (!bypass) {
    if ((splitsFirst && (clip0 || anyProcess)) || (!clip0 && unclippedSplits))
      lanes.lane[kWet0] = LaneFilters(group(kWet0), formsLow, formsHigh);
    if ((splitsFirst && (clip1 || anyProcess)) || (!clip1 && unclippedSplits))
      lanes.lane[kWet1] = LaneFilters(group(kWet1), formsLow, formsHigh);
  }
  if (!bypass && !rawDry) {
    lanes.lane[kDryL] = LaneFilters(group(kDryL), formsLow, formsHigh);
    lanes.lane[kDryR] = LaneFilters(group(kDryR), formsLow, formsHigh);
  }
  const bool anyLane = lanes.lane[kWet0].a || lanes.lane[kWet1].a || lanes.lane[kDryL].a;
  alignas(32) double laneIn[kStretch][4], laneA[kStretch][4], laneB[kStretch][4],
      laneC[kStretch][4];
  auto wetBands = [&](int j, int lane) noexcept {
    Bands b;
    if (twoCorners) {
      b.low = laneA[j][lane];
      b.mid = laneC[j][lane];
      b.high = laneB[j][lane];
    } else if (formsLow) {
      b.low = laneA[j][lane];
      b.mid = laneB[j][lane];
    } else {
      b.mid = laneA[j][lane];
      b.high = laneB[j][lane];
    }
    return b;
  };
  // The history displays' samples of one stretch, handed over after it.
  alignas(64) double histRows[kStretch][8] = {};
  const bool feedHistory = hasGui && !pause;
  // The followers' inputs of one stretch, stepped after it.
  alignas(64) double followIn[kStretch][FollowerBank::kLanes];
  auto drySum = [&](int j, int lane) noexcept {
    return twoCorners ? laneA[j][lane] + laneC[j][lane] + laneB[j][lane]
                      : laneA[j][lane] + laneB[j][lane];
  };

  for (int base = 0; base < nFrames; base += kStretch) {
    const int stretch = std::min(kStretch, nFrames - base);
    for (int j = 0; j < stretch; ++j) {
      const double in0 = Sanitize(inputs[0][base + j]), in1 = Sanitize(inputs[1][base + j]);
      // Mid/side coding: the channels the clipper sees.
      double ch0 = in0, ch1 = in1;
      if (msMode) {
        ch0 = sSolo ? 0.0 : (in0 + in1) * mGain * 0.5;
        ch1 = mSolo ? 0.0 : (in1 - in0) * sGain * 0.5;
      }
      laneIn[j][kWet0] = ch0;
      laneIn[j][kWet1] = ch1;
      laneIn[j][kDryL] = in0;
      laneIn[j][kDryR] = in1;
    }
    if (anyLane) lanes.Run(laneIn, laneA, laneB, laneC, stretch);

    for (int j = 0; j < stretch; ++j) {
      const int i = base + j;
      const double in0 = laneIn[j][kDryL], in1 = laneIn[j][kDryR];
      double lev0, lev1, out0, out1, ex0 = 0.0, ex1 = 0.0;

      if (bypass) {
        outputs[0][i] = out0 = in0;
        outputs[1][i] = out1 = in1;
        threshL = threshR = 1.0;
        lev0 = std::fabs(in0);
        lev1 = std::fabs(in1);
      } else {
        const double ch0 = laneIn[j][kWet0], ch1 = laneIn[j][kWet1];

        // The threshold: linked to the start, or each channel's envelope
        // taken over only while the channel is clearly below its threshold.
        if (link) {
          threshL = threshR = threshStart;
          threshEnv[0].mValue = threshEnv[1].mValue = std::clamp(threshStart, 0.0, 1.0);
        } else {
          if (0.7 * threshL > std::fabs(ch0 * inGain)) heldL = threshEnv[0].mValue;
          if (0.7 * threshR > std::fabs(ch1 * inGain)) heldR = threshEnv[1].mValue;
          switch (threshCalc) {
            case 0: threshL = threshR = std::max(heldL, heldR); break;
            case 1: threshL = threshR = (heldL + heldR) * 0.5; break;
            case 2: threshL = heldL; threshR = heldR; break;
            default: break;
          }
        }

        ChannelResult r0, r1;
        if (plainAtHostRate) {
          // The common case, inline: the unsplit input clipped at the host rate.
          r0 = PlainClip(mOversampler[1], ch0, threshL, f);
          r1 = PlainClip(mOversampler[4], ch1, threshR, f);
        } else {
          const Bands split0 = lanes.lane[kWet0].a ? wetBands(j, kWet0) : Bands{};
          const Bands split1 = lanes.lane[kWet1].a ? wetBands(j, kWet1) : Bands{};
          r0 = ProcessChannel(f, ch0, split0, threshL, group(kWet0), &mOversampler[0], delays0,
                              clip0);
          r1 = ProcessChannel(f, ch1, split1, threshR, group(kWet1), &mOversampler[3], delays1,
                              clip1);
        }
        lev0 = r0.inputLevel;
        lev1 = r1.inputLevel;
        ex0 = r0.excess;
        ex1 = r1.excess;

        // Decoding; the mid and side gains only drive the clipper.
        double m, sd;
        if (msMode) {
          m = r0.output / (mGain + kEps);
          sd = 2.0 * r1.output / (sGain + kEps);
        } else {
          m = (r0.output + r1.output) * 0.5;
          sd = r1.output - r0.output;
        }
        double left = m - sd * halfWidth, right = m + sd * halfWidth;

        // The second, hard clip at the oversampled chain's output.
        if (secondClip) {
          if (std::fabs(left) >= threshL) {
            ex0 += std::fabs(left) - threshL;
            left = std::clamp(left, -threshL, threshL);
          }
          if (std::fabs(right) >= threshR) {
            ex1 += std::fabs(right) - threshR;
            right = std::clamp(right, -threshR, threshR);
          }
          left *= outGain;
          right *= outGain;
        }

        double dryL = in0, dryR = in1;
        if (!rawDry) {
          dryL = drySum(j, kDryL);
          dryR = drySum(j, kDryR);
        }
        if (factor != 0) {
          dryL = mDryDelay[0].Process(dryL);
          dryR = mDryDelay[1].Process(dryR);
        }
        out0 = left * mix + (1.0 - mix) * dryL;
        out1 = right * mix + (1.0 - mix) * dryR;

        // After an oversampling change the output rises from silence over a
        // quarter of a second, hiding the switch of filters and delay lines.
        if (mFadeIn) {
          const int count = std::clamp(int(mFadeInCount), 0, nfWhole + 100);
          const double gain = std::clamp((count + 1) / (nf + kEps), 0.0, 1.0);
          out0 *= gain;
          out1 *= gain;
          if (count >= nfWhole) {
            mFadeIn = false;
            mFadeInCount = 0;
          } else {
            mFadeInCount = count + 1;
          }
        }
        outputs[0][i] = out0;
        outputs[1][i] = out1;
      }

      // The followers, each with its role: input levels, output magnitudes
      // and excesses relative to the input gain (lanes in follower order).
      const double ex0c = ex0 * excessScale, ex1c = ex1 * excessScale;
      const double oL = std::fabs(out0), oR = std::fabs(out1);
      // Lanes in follower order: levels, outputs, excesses (twice), levels,
      // outputs (twice), and the excesses with channel 1's as a magnitude.
      double* fx = followIn[j];
      const __m128d level = _mm_set_pd(lev1, lev0), outMag = _mm_set_pd(oR, oL);
      const __m128d excess = _mm_set_pd(ex1c, ex0c);
      _mm_store_pd(fx + 0, level);
      _mm_store_pd(fx + 2, outMag);
      _mm_store_pd(fx + 4, excess);
      _mm_store_pd(fx + 6, excess);
      _mm_store_pd(fx + 8, level);
      _mm_store_pd(fx + 10, outMag);
      _mm_store_pd(fx + 12, outMag);
      _mm_store_pd(fx + 14, _mm_set_pd(std::fabs(ex1c), ex0c));
      meanSquare0 = (meanSquare0 - out0 * out0) * average0 + out0 * out0;
      meanSquare1 = (meanSquare1 - out1 * out1) * average1 + out1 * out1;
      if (!link) {
        threshEnv[0].Process(ex0c > 0.0);
        threshEnv[1].Process(ex1c > 0.0);
      }
      if (feedHistory) {
        // In the order of mHistory: input, output, thresholds, clipping.
        double* row = histRows[j];
        row[0] = std::max(lev1, lev0);
        row[1] = std::max(oR, oL);
        row[2] = threshL;
        row[3] = threshR;
        row[4] = std::max(ex1c, ex0c);
      }
    }
    followers.Run(followIn, stretch);
    if (feedHistory) {
      mThreshL = threshL;
      mThreshR = threshR;
      // The histories apply their show switches.
      PushHistoryBlock(histRows, stretch);
    }
  }
  followers.Store(mEnv);
  mEnv[12].SetMeanSquare(meanSquare0);
  mEnv[13].SetMeanSquare(meanSquare1);
  mThreshL = threshL;
  mThreshR = threshR;
  mHeldThreshL = heldL;
  mHeldThreshR = heldR;
  mThreshEnv[0] = threshEnv[0];
  mThreshEnv[1] = threshEnv[1];
  EndOfBlock();
}

void Ferromantle::EndOfBlock() noexcept {
  // Where the thresholds stand between start and end. With start and end
  // equal (within rounding of the dB conversions) there is no distance to
  // measure: the trail reads 0 (at rest) instead of a quotient of noise.
  const double start = mThreshStart, end = mThreshStop;
  const double span = start - end;
  double position = 0.0;
  if (std::fabs(span) > 1e-12) {
    position = std::min(1.0, std::fabs((start - (mThreshL + mThreshR) * 0.5) / span));
    if (!std::isfinite(position)) position = 0.0;
  }
  mThreshPosition = position;
  if (GetGUI() != nullptr) FeedEditorBlock();
}
