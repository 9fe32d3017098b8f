// A mid/side "Process" switch that the host moves between two blocks, in
// post mode ("Out Gain", no band switch on): the clipped channel is split
// after its clipper, the channel left unclipped through a split of its own,
// and the switch hands a channel from one path to the other. The output
// must join that of a twin that had the final setting from the start.
// Oversampled, the two paths differ in time by the oversampling latency, and
// a path that takes over holding what it held when it went idle passes that
// stretch through the crossover filters, which spread it into a transient
// longer and louder than itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
// What a transient at the switch adds to the peak depends on where in the
// signal it falls, so each case is switched at several points a few blocks
// apart, the first after half a second, when every filter has settled.
constexpr int kSwitchBlocks[] = {40, 43, 46, 49, 52, 55, 58};
constexpr size_t kWatched = size_t(0.15 * kRate);  // frames compared after a switch
constexpr size_t kLength = size_t(kBlock) * 58 + kWatched;

struct SwitchCase {
  const char* name;
  int param;
  bool on;  // the value it is switched to; it starts at the other one
};
constexpr SwitchCase kSwitches[] = {{"M Process on", kMProc, true},
                                    {"M Process off", kMProc, false},
                                    {"S Process on", kSProc, true},
                                    {"S Process off", kSProc, false}};

struct CornerSet {
  const char* name;
  double hpf, lpf;  // 20 and 20000 Hz: no band, post mode still splits at both
};
constexpr CornerSet kCorners[] = {{"300 / 6000", 300.0, 6000.0}, {"no corner", 20.0, 20000.0}};

struct Factor {
  const char* name;
  int over;
};
// At the host rate nothing is idle and the switch is seamless; it stays so.
constexpr Factor kFactors[] = {{"OFF", 0}, {"2X", 1}, {"8X", 3}};

struct Stereo {
  std::vector<double> l, r;
};

// Post mode in mid/side, with the switch at processOn.
void SetUp(EngineFixture& e, const Factor& factor, const CornerSet& c, const SwitchCase& s,
           bool processOn, double threshDb) {
  e.Set(kOver, factor.over);
  e.Set(kFilterLow, c.hpf);
  e.Set(kFilterHigh, c.lpf);
  e.Set(kGainSelect, 2);
  e.Set(kmsMode, 1.0);
  e.Set(kThreshStart, threshDb);
  e.Set(s.param, processOn);
  e.ApplyBands();
  e.Host().Settle();
}

void RenderBlocks(EngineFixture& e, const Stereo& in, Stereo& out, size_t from, size_t to) {
  for (size_t at = from; at < to; at += kBlock) {
    const int n = int(std::min(size_t(kBlock), to - at));
    const double* src[2] = {in.l.data() + at, in.r.data() + at};
    double* dst[2] = {out.l.data() + at, out.r.data() + at};
    ASSERT_TRUE(e.Host().Render(src, dst, 2, n));
  }
}

// An instance that starts with the switch at `from` and, when switchAt is
// within the signal, meets the other value there.
Stereo Render(const Factor& factor, const CornerSet& c, const SwitchCase& s, bool from,
              double threshDb, const Stereo& in, size_t switchAt) {
  EngineFixture e(kRate);
  SetUp(e, factor, c, s, from, threshDb);
  Stereo out{std::vector<double>(in.l.size()), std::vector<double>(in.l.size())};
  const size_t until = std::min(switchAt, in.l.size());
  RenderBlocks(e, in, out, 0, until);
  if (until < in.l.size()) {
    e.Set(s.param, !from);
    RenderBlocks(e, in, out, until, in.l.size());
  }
  return out;
}

// Calls check(out, twin, switchAt) for an instance switched at each point;
// the twin has the final setting from the start.
template <typename Check>
void ForEachSwitchPoint(const Factor& factor, const CornerSet& c, const SwitchCase& s,
                        double threshDb, const Stereo& in, Check check) {
  const Stereo twin = Render(factor, c, s, s.on, threshDb, in, in.l.size());
  for (int block : kSwitchBlocks) {
    const size_t switchAt = size_t(block) * kBlock;
    check(Render(factor, c, s, !s.on, threshDb, in, switchAt), twin, switchAt);
  }
}

std::string What(const SwitchCase& s, const CornerSet& c, const Factor& f) {
  return std::string(s.name) + ", " + c.name + ", " + f.name;
}

double Db(double ratio) { return 20.0 * std::log10(ratio); }

// Two sines far below the threshold: nothing is clipped, so every path is
// linear and the switched instance must come to equal its twin. Per channel,
// the largest departure after the switch in dB re the twin's peak, and the
// same from 50 ms after it on.
TEST(MidSideSwitch, PostModeSwitchJoinsTheTwin) {
  const Stereo in{Sine(kLength, 441.0, 0.25, kRate), Sine(kLength, 331.0, 0.2, kRate)};
  const size_t settleFrames = size_t(0.05 * kRate);
  for (const Factor& factor : kFactors)
    for (const CornerSet& c : kCorners)
      for (const SwitchCase& s : kSwitches)
        ForEachSwitchPoint(factor, c, s, 0.0, in,
                           [&](const Stereo& out, const Stereo& twin, size_t switchAt) {
          const std::string what = What(s, c, factor) + ", at frame " + std::to_string(switchAt);
          for (int ch = 0; ch < 2; ++ch) {
            const auto& o = ch == 0 ? out.l : out.r;
            const auto& w = ch == 0 ? twin.l : twin.r;
            double signal = 0.0, worst = 0.0, late = 0.0;
            for (size_t i = switchAt; i < switchAt + kWatched; ++i) {
              const double d = std::fabs(o[i] - w[i]);
              signal = std::max(signal, std::fabs(w[i]));
              worst = std::max(worst, d);
              if (i >= switchAt + settleFrames) late = std::max(late, d);
            }
            EXPECT_LE(Db(worst / signal), 0.5) << what << ", channel " << ch;
            EXPECT_LT(Db(late / signal), -40.0) << what << ", channel " << ch;
          }
        });
}

// A loud mix that the clipper works on: the thresholds glide with what each
// instance clipped before, so the two need not agree sample for sample after
// the switch, but in its first 100 ms the switch must not push a channel's
// peak above the twin's.
Stereo LoudMix() {
  Stereo m{std::vector<double>(kLength), std::vector<double>(kLength)};
  const auto hissL = Noise(kLength, 0.1, 5), hissR = Noise(kLength, 0.1, 6);
  for (size_t i = 0; i < kLength; ++i) {
    const double w = 2.0 * M_PI * double(i) / kRate;
    const double bass = 0.35 * std::sin(110.0 * w);
    m.l[i] = 0.5 * std::sin(441.0 * w) + bass + hissL[i];
    m.r[i] = 0.4 * std::sin(331.0 * w) + 0.8 * bass + hissR[i];
  }
  return m;
}

TEST(MidSideSwitch, PostModeSwitchOnALoudMixPeaksNoHigherThanTheTwin) {
  const Stereo in = LoudMix();
  const size_t window = size_t(0.1 * kRate);
  for (const Factor& factor : kFactors)
    for (const CornerSet& c : kCorners)
      for (const SwitchCase& s : kSwitches)
        ForEachSwitchPoint(factor, c, s, -3.0, in,
                           [&](const Stereo& out, const Stereo& twin, size_t switchAt) {
          const std::string what = What(s, c, factor) + ", at frame " + std::to_string(switchAt);
          for (int ch = 0; ch < 2; ++ch) {
            const auto& o = ch == 0 ? out.l : out.r;
            const auto& w = ch == 0 ? twin.l : twin.r;
            double peak = 0.0, twinPeak = 0.0;
            for (size_t i = switchAt; i < switchAt + window; ++i) {
              peak = std::max(peak, std::fabs(o[i]));
              twinPeak = std::max(twinPeak, std::fabs(w[i]));
            }
            EXPECT_LE(Db(peak / twinPeak), 0.5) << what << ", channel " << ch;
          }
        });
}

}  // namespace
