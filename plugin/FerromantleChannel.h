#pragma once
// One channel's band split and clipper. Included by block processing alone,
// so that the per-sample call is inlined into its loop.
#include <algorithm>
#include <cmath>

#include "dsp/CrossoverBands.h"
#include "plugin/ClipLaw.h"
#include "plugin/Ferromantle.h"

namespace channel_detail {

enum { kLow = 0, kMid = 1, kHigh = 2 };
enum { kPre = 0, kPost = 1 };

// The clip law with its outcome recorded in a pair, as the meters read it back.
inline double ClipRecorded(OversamplerPair& pair, double v, double g, double t, double s,
                    double h) noexcept {
  double e;
  const double y = ClipLaw(v, g, t, s, h, e);
  pair.mLastAbs = std::fabs(v);
  pair.mLastExcess = e;
  pair.mLastOut = y;
  return y;
}

// One input sample in, one clipped and decimated sample out. The whole step
// at once: the interpolator's sub-samples are clipped in time order straight
// into the decimator's step, and the pair keeps the values of the step's
// latest sub-sample (the one the interpolator hands out last).
inline double ProcessOversampledClip(OversamplerPair& pair, int factor, double x, double t, double g,
                              double s, double h) noexcept {
  Upsampler& up = *pair.mUp;
  Downsampler& down = *pair.mDown;
  up.Push(x);
  if (up.Factor() != factor || down.Factor() != factor || down.Row() != 0 ||
      factor > Upsampler::kMaxFactor) {
    // Halves out of step with each other: sub-sample by sub-sample.
    for (int i = 0; i < factor; ++i) down.Push(ClipRecorded(pair, up.Next(), g, t, s, h));
    return down.Take();
  }
  double clipped[Upsampler::kMaxFactor];
  for (int p = factor - 1; p > 0; --p) {
    double e;
    clipped[p] = ClipLaw(up.PhaseOutput(p), g, t, s, h, e);
  }
  const double v = up.PhaseOutput(0);
  double e;
  clipped[0] = ClipLaw(v, g, t, s, h, e);
  pair.mLastAbs = std::fabs(v);
  pair.mLastExcess = e;
  pair.mLastOut = clipped[0];
  down.PushStep(clipped);
  return down.Take();
}

inline void ApplySolos(const Ferromantle::FrameSettings& f, Bands& b) noexcept {
  if (f.midSolo || f.lowSolo) b.high = 0.0;
  if (f.highSolo || f.lowSolo) b.mid = 0.0;
  if (f.highSolo || f.midSolo) b.low = 0.0;
}

}  // namespace channel_detail

inline Ferromantle::ChannelResult Ferromantle::ProcessChannel(const FrameSettings& f, double x,
                                                       const Bands& split, double threshold,
                                                       CascadeFilter* filters,
                                                       OversamplerPair* pairs,
                                                       LatencyDelayLine* const* delays,
                                                       bool clipThisChannel) noexcept {
  using namespace channel_detail;
  const double g = f.inGain, s = f.clipShape, h = f.harmonics, t = threshold;
  const bool anyProcess = f.lowProcess || f.midProcess || f.highProcess;
  const bool hasSplit = f.hasLowBand || f.hasHighBand;
  const bool oversampled = f.factor != 0;
  const auto& bg = f.bandGain;

  // The split in front of the clipper: band mode and sum mode only.
  const bool splitsFirst = hasSplit && (anyProcess || f.gainSelect == kGainSelectIn);
  auto splitGained = [&]() noexcept {
    Bands b;
    if (splitsFirst) {
      b = split;
      b.low *= bg[kLow][kPre];
      b.mid *= bg[kMid][kPre];
      b.high *= bg[kHigh][kPre];
    } else {
      b.mid = x;
    }
    ApplySolos(f, b);
    return b;
  };

  if (!clipThisChannel) {
    // The unclipped channel of mid/side processing. While oversampling is on
    // the clipped channel and the dry path arrive late by the oversampling
    // latency, so this channel goes through its band lines to stay with them.
    if (anyProcess && hasSplit) {
      Bands b = splitGained();
      double low = b.low * g, mid = b.mid * g, high = b.high * g;
      if (oversampled) {
        low = delays[kLow]->Process(low);
        mid = delays[kMid]->Process(mid);
        high = delays[kHigh]->Process(high);
      }
      const double out = bg[kHigh][kPost] * high + (bg[kLow][kPost] * low + bg[kMid][kPost] * mid);
      return {f.outGain * out, std::fabs(x) * g, 0.0};
    }
    // The clipped channel's bands, added up again below the threshold, are
    // the input through the crossover's all-pass; this channel goes through
    // its own split, added up at unity, so that the decoding keeps left and
    // right apart.
    if (f.UnclippedSplitsDelayed()) {
      // Split after the mid band line, as late as the clipped role splits.
      // The clipper runs on unheard, so that a switch to the clipped role
      // finds its interpolator and decimator holding the signal of the last
      // frames, not what they held when they went idle: the filters would
      // spread that stale stretch into a transient far longer than itself.
      (void)ProcessOversampledClip(pairs[kMid], f.factor, x, t, g, s, h);
      const Bands b =
          SplitBands(filters, f.FormsLowBand(), f.FormsHighBand(), delays[kMid]->Process(x));
      return {f.outGain * ((b.high + (b.low + b.mid)) * g), std::fabs(x) * g, 0.0};
    }
    const double v = f.UnclippedFollowsSplit() ? split.high + (split.low + split.mid) : x;
    double y = v * g;
    if (oversampled) y = delays[kMid]->Process(y);
    return {f.outGain * y, std::fabs(x) * g, 0.0};
  }

  if (anyProcess && hasSplit) {
    // Band mode: each band clipped on its own; only the high band is
    // oversampled, the others are clipped at the host rate and delayed.
    const Bands b = splitGained();
    const bool process[3] = {f.lowProcess, f.midProcess, f.highProcess};
    const double in[3] = {b.low, b.mid, b.high};
    double res[3];
    double excess = 0.0;
    for (int band = kLow; band <= kHigh; ++band) {
      const bool osHigh = oversampled && band == kHigh;
      if (!process[band]) {
        res[band] = in[band] * g;
      } else if (osHigh) {
        res[band] = ProcessOversampledClip(pairs[band], f.factor, in[band], t, g, s, h);
        excess = std::max(excess, pairs[band].mLastExcess);
        continue;
      } else {
        res[band] = ClipRecorded(pairs[band], in[band], g, t, s, h);
        excess = std::max(excess, pairs[band].mLastExcess);
      }
      if (oversampled) res[band] = delays[band]->Process(res[band]);
    }
    const double out = bg[kHigh][kPost] * res[kHigh] +
                       (bg[kLow][kPost] * res[kLow] + bg[kMid][kPost] * res[kMid]);
    return {f.outGain * out, std::fabs(b.high + (b.low + b.mid)) * g, excess};
  }

  OversamplerPair& midPair = pairs[kMid];
  // Sum mode clips the gained bands' sum; plain mode, post mode and band mode
  // without bands clip the input itself.
  double v = x;
  if (!anyProcess && f.gainSelect == kGainSelectIn) {
    const Bands b = splitGained();
    v = b.high + (b.low + b.mid);
  }
  double y;
  if (oversampled) {
    y = ProcessOversampledClip(midPair, f.factor, v, t, g, s, h);
  } else {
    y = ClipRecorded(midPair, v, g, t, s, h);
  }
  const double level = midPair.mLastAbs * g;
  const double excess = midPair.mLastExcess;

  if (f.PostMode()) {
    // Post mode: the clipped signal is split and the band gains follow.
    // Oversampled, the mid band line runs on with the input for the
    // unclipped role, for the same reason as the clipper there.
    if (oversampled) (void)delays[kMid]->Process(x);
    Bands b = SplitBands(filters, f.FormsLowBand(), f.FormsHighBand(), y);
    b.low *= bg[kLow][kPost];
    b.high *= bg[kHigh][kPost];
    ApplySolos(f, b);
    return {f.outGain * (b.high + (b.low + bg[kMid][kPost] * b.mid)), level, excess};
  }
  return {f.outGain * y, level, excess};
}
