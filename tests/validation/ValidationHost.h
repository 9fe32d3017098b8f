#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "controls/QEX_IKnobControlText.h"
#include "framework/host/PluginHost.h"
#include "framework/plug/IParam.h"
#include "plugin/Ferromantle.h"
#include "plugin/ParameterTable.h"
#include "core/ParamIds.h"
#include "presets/QEX_IPresetControl.h"

// What the validator drives: a host of its own per instance, a fixed seed,
// and counts scaled for slow (sanitizer) builds.
namespace validation {

inline constexpr uint32_t kSeed = 0x5eed2024u;
inline constexpr int kBlockSizes[] = {0, 1, 7, 64, 512, 4096};
inline constexpr double kSampleRates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
inline constexpr int kMaxFrames = 4096;

// A count of the full run scaled by the build (or FERRO_VALIDATION_SCALE),
// never below one.
inline int Scaled(int full) {
  double scale = FERRO_VALIDATION_SCALE;
  if (const char* env = std::getenv("FERRO_VALIDATION_SCALE")) scale = std::atof(env);
  return std::max(1, static_cast<int>(std::lround(full * scale)));
}

// The plug-in as the component entry makes it, with the preset menu's
// factory texts and slots filled whether or not construction does so.
inline IPlugBase* MakeValidatedPlug() {
  auto* plug = static_cast<Ferromantle*>(MakePlug());
  if (plug->mPresetControl && plug->mPresetControl->FactoryPresets().empty()) plug->MakeFactoryPresets();
  return plug;
}

inline Ferromantle& PlugOf(PluginHost& host) { return *static_cast<Ferromantle*>(host.Plug()); }

inline double DbToAmp(double db) { return std::pow(10.0, db / 20.0); }

// The largest output magnitude an input within full scale can give: every
// gain of the path at its maximum (input, band, mid/side, output), the side
// spread by the widest stereo width (each taken from the parameter table,
// the ranges a range set may narrow but never widen), a factor of four for the crossovers'
// and oversamplers' overshoot, and the dry signal of the mix on top.
inline double OutputBound() {
  auto maxOf = [](int id) { return GetParamSpec(id).maxValue; };
  const double band = std::max({maxOf(kLowGain), maxOf(kMidGain), maxOf(kHighGain)});
  const double ms = std::max(maxOf(kMGain), maxOf(kSGain));
  const double width = 1.0 + maxOf(kStereoWidth) / 100.0 * 0.5;
  return DbToAmp(maxOf(kInGain)) * DbToAmp(band) * DbToAmp(ms) * DbToAmp(maxOf(kOutGain)) * width * 4.0 +
         1.0;
}

// A value of the parameter's range: either end or a point drawn across the
// knob's travel; switches and lists give whole values.
inline double DrawValue(const IParam& p, std::mt19937& rng, int pick = -1) {
  if (pick < 0) pick = static_cast<int>(rng() % 4);
  if (pick == 0) return p.GetMin();
  if (pick == 1) return p.GetMax();
  const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
  switch (p.Type()) {
    case IParam::kTypeBool:
      return u < 0.5 ? 0.0 : 1.0;
    case IParam::kTypeInt:
    case IParam::kTypeEnum:
      return std::floor(p.GetMin() + u * (p.GetRange() + 1.0 - 1e-9));
    default:
      return p.GetNonNormalized(u);
  }
}

// A random setting: each range knob's set, then every saved parameter.
inline void DrawSetting(PluginHost& host, std::mt19937& rng) {
  Ferromantle& plug = PlugOf(host);
  for (QEX_IKnobControlText* knob : plug.mRangeKnobs)
    if (knob->NRangeSets() > 1) knob->SelectRangeSet(static_cast<int>(rng() % knob->NRangeSets()), false);
  for (int id = 0; id < kNumSavedParams; ++id) host.SetParameter(id, DrawValue(*plug.GetParam(id), rng));
}

// Full-scale test signal: noise with a sine and full-scale steps mixed in.
class Signal {
 public:
  explicit Signal(uint32_t seed) : mRng(seed) {}
  void Fill(std::vector<float>& ch, int n, int c) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
      const double t = double(mPos + i);
      double v = 0.5 * d(mRng) + 0.4 * std::sin(0.01 * t * (c + 1));
      if ((mPos + i) / 997 % 5 == 0) v = ((mPos + i) / 31 % 2) ? 1.0 : -1.0;
      ch[static_cast<size_t>(i)] = static_cast<float>(std::clamp(v, -1.0, 1.0));
    }
  }
  void Advance(int n) { mPos += n; }

 private:
  std::mt19937 mRng;
  long mPos = 0;
};

// Renders blocks through a host and checks each output: finite, within the
// bound. Counts the blocks for the figure.
class BlockRunner {
 public:
  BlockRunner(PluginHost& host, uint32_t seed)
      : mHost(host), mSignal(seed), mBound(OutputBound()) {
    for (auto& c : mIn) c.assign(kMaxFrames, 0.0f);
    for (auto& c : mOut) c.assign(kMaxFrames, 0.0f);
  }
  // False (with a test failure) at the first bad sample.
  bool Run(int nChannels, int nFrames) {
    for (int c = 0; c < 2; ++c) mSignal.Fill(mIn[c], nFrames, c);
    mSignal.Advance(nFrames);
    const float* in[2] = {mIn[0].data(), mIn[1].data()};
    float* out[2] = {mOut[0].data(), mOut[1].data()};
    if (!mHost.Render(in, out, nChannels, nFrames)) {
      ADD_FAILURE() << "render refused " << nChannels << " x " << nFrames;
      return false;
    }
    ++blocks;
    for (int c = 0; c < nChannels; ++c)
      for (int i = 0; i < nFrames; ++i) {
        const float y = mOut[c][static_cast<size_t>(i)];
        if (!std::isfinite(y) || std::fabs(y) > mBound) {
          ADD_FAILURE() << "sample " << i << " of channel " << c << " is " << y << " (bound " << mBound
                        << ", block of " << nFrames << ")";
          return false;
        }
      }
    return true;
  }
  const std::vector<float>& Out(int c) const { return mOut[c]; }
  long blocks = 0;

 private:
  PluginHost& mHost;
  Signal mSignal;
  double mBound;
  std::vector<float> mIn[2], mOut[2];
};

// The saved values and the range knobs' sets of an instance.
struct Snapshot {
  std::vector<double> values;
  std::vector<std::pair<double, double>> ranges;
  std::vector<int> sets;
};

inline Snapshot Snap(PluginHost& host) {
  Ferromantle& plug = PlugOf(host);
  Snapshot s;
  for (int id = 0; id < kNumSavedParams; ++id) {
    s.values.push_back(plug.GetParam(id)->Value());
    s.ranges.emplace_back(plug.GetParam(id)->GetMin(), plug.GetParam(id)->GetMax());
  }
  for (QEX_IKnobControlText* knob : plug.mRangeKnobs) s.sets.push_back(knob->CurrentSet());
  return s;
}

inline void Figure(const char* what, const std::string& text) {
  std::printf("[validator] %s: %s\n", what, text.c_str());
  std::fflush(stdout);
}

}  // namespace validation
