// Paths that run beside a split signal and are added to it again: the dry
// signal of the mix, and in mid/side mode the channel left unclipped. The
// split of the crossover sums to an all-pass, not to the input itself, so a
// path beside it that skips the crossover differs from it in phase and combs
// or leaks once the two are added. Nothing is clipped here.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "SineResponse.h"

namespace {

using namespace sine_response;

const char* const kOverNames[] = {"OFF", "2X", "4X", "8X"};

struct CornerSet {
  const char* name;
  double hpf, lpf;  // 20 and 20000 Hz: the band does not exist
};

void SetCorners(EngineFixture& e, const CornerSet& c) {
  e.Set(kFilterLow, c.hpf);
  e.Set(kFilterHigh, c.lpf);
  e.ApplyBands();
}

// "Out Gain" without a band "Process" switch splits the clipped signal at
// both corners whether or not a band exists; every mix of it with the dry
// signal sums to the input's level.
TEST(ParallelPathPhase, PostModeMixIsFlatWithAndWithoutBands) {
  const CornerSet corners[] = {{"no band", 20.0, 20000.0},
                               {"low band", 300.0, 20000.0},
                               {"high band", 20.0, 6000.0},
                               {"both bands", 300.0, 6000.0}};
  for (double fs : {44100.0, 96000.0})
    for (int over = 0; over <= 3; ++over)
      for (const CornerSet& c : corners)
        for (double mix : {0.0, 25.0, 50.0, 100.0}) {
          const std::string what = std::string("post mode, ") + c.name + ", " +
                                   kOverNames[over] + ", mix " + std::to_string(int(mix));
          // At the host rate nothing band-limits the signal: flat everywhere.
          ExpectFlat(
              fs,
              [&](EngineFixture& e) {
                e.Set(kOver, over);
                e.Set(kGainSelect, 2);
                e.Set(kMix, mix);
                SetCorners(e, c);
              },
              what, over == 0 ? 0.03 : 0.2);
        }
}

// Mid/side with one "Process" switch: the clipped channel is split (in front
// of the clipper in sum mode, after it in post mode) and the other one must
// take the same phase, or the decoding turns part of the left into the right.
// Oversampled, the unclipped channel is only delayed beside the clipped one's
// interpolator and decimator, whose passband ripple (about 0.002 dB) leaks a
// little on its own, split or not: there the leak may reach that of the
// unsplit "SideChain" layout, and no more.
TEST(ParallelPathPhase, MidSideWithOneChannelUnclippedKeepsLeftAndRightApart) {
  const CornerSet corners[] = {{"1000 / 2500", 1000.0, 2500.0},
                               {"300 / 6000", 300.0, 6000.0},
                               {"HPF 1000 only", 1000.0, 20000.0},
                               {"LPF 2500 only", 20.0, 2500.0},
                               {"no corner", 20.0, 20000.0}};
  const char* const gainSelects[] = {"In Gain", "SideChain", "Out Gain"};
  const double freqs[] = {30.0, 100.0, 400.0, 1000.0, 2000.0, 3385.0, 5000.0, 10000.0};
  constexpr double kLeakDb = -80.0;
  for (double fs : {44100.0, 96000.0})
    for (int over = 0; over <= 1; ++over)
      for (int processed : {kMProc, kSProc}) {
        auto setUp = [&](int gainSelect, const CornerSet& c) {
          return [&, gainSelect](EngineFixture& e) {
            e.Set(kOver, over);
            e.Set(kmsMode, 1.0);
            e.Set(processed, 1.0);
            e.Set(kGainSelect, gainSelect);
            SetCorners(e, c);
          };
        };
        double unsplitLeakDb[std::size(freqs)];
        ResponseMeter unsplit(fs, setUp(1, corners[4]));
        for (size_t k = 0; k < std::size(freqs); ++k)
          unsplitLeakDb[k] = unsplit.LeftOnlyDb(OnBin(freqs[k], fs)).second;
        // At the host rate nothing but the split could leak at all.
        if (over == 0) {
          for (size_t k = 0; k < std::size(freqs); ++k)
            EXPECT_LT(unsplitLeakDb[k], -200.0) << "SideChain at " << fs << ", " << freqs[k];
        }
        for (int gainSelect = 0; gainSelect <= 2; ++gainSelect)
          for (const CornerSet& c : corners) {
            const std::string what = std::string(processed == kMProc ? "M" : "S") +
                                     " Process, " + gainSelects[gainSelect] + ", " + c.name +
                                     ", " + kOverNames[over] + " at " + std::to_string(int(fs));
            ResponseMeter meter(fs, setUp(gainSelect, c));
            for (size_t k = 0; k < std::size(freqs); ++k) {
              const double f = OnBin(freqs[k], fs);
              const auto [toLeft, toRight] = meter.LeftOnlyDb(f);
              EXPECT_NEAR(toLeft, 0.0, 0.03) << what << ", " << f << " Hz";
              EXPECT_LT(toRight, std::max(kLeakDb, unsplitLeakDb[k] + 0.5))
                  << what << ", " << f << " Hz";
            }
          }
      }
}

}  // namespace
