// Real-time factor of the audio engine: stereo, 48 kHz, 512-frame blocks.
// The "rtf" counter is seconds of audio processed per second of CPU time.
#include <benchmark/benchmark.h>

#include "bench/EngineBlock.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

namespace {

constexpr double kRate = EngineBlock::kRate;
constexpr int kBlock = EngineBlock::kFrames;

struct Setting {
  int over;              // Oversample index: 0 OFF, 1 2X, 2 4X, 3 8X
  int gainSelect;        // 0 In Gain (sum mode, bands at 200 Hz and 5 kHz), 1 SideChain,
                         // 2 Out Gain (post mode, no band)
  bool threeBandMode;    // bands at 200 Hz and 5 kHz, each processed
  bool asShipped;        // every parameter at its default
  double mix = 100.0;    // percent
  bool midOnly = false;  // mid/side with only the mid clipped
};

void RunEngine(benchmark::State& state, Setting s) {
  PluginHost host(MakePlug);
  host.Open();
  host.Initialize();
  host.SetSampleRate(kRate);
  host.SetMaxBlockSize(kBlock);
  auto* plug = static_cast<Ferromantle*>(host.Plug());
  host.SetParameter(kOver, s.over);
  host.SetParameter(kGainSelect, s.gainSelect);
  if (!s.asShipped) {
    host.SetParameter(kThreshStart, -6.0);
    host.SetParameter(kThreshStop, -12.0);
  }
  if (s.threeBandMode || s.gainSelect == 0) {
    host.SetParameter(kFilterLow, 200.0);
    host.SetParameter(kFilterHigh, 5000.0);
    // The band availability the equaliser logic derives from the corners.
    plug->mHasLowBand = true;
    plug->mHasHighBand = true;
    plug->SetupCrossovers();
    plug->UpdateBandGains();
  }
  if (s.threeBandMode)
    for (int id : {kLowProcess, kMidProcess, kHighProcess}) host.SetParameter(id, 1.0);
  host.SetParameter(kMix, s.mix);
  if (s.midOnly) {
    host.SetParameter(kmsMode, 1.0);
    host.SetParameter(kMProc, 1.0);
  }

  EngineBlock block;
  block.Settle(*plug);
  for (auto _ : state) block.Process(*plug);
  state.counters["rtf"] = benchmark::Counter(double(kBlock) / kRate * double(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(RunEngine, Default, Setting{0, 1, false, true});
BENCHMARK_CAPTURE(RunEngine, ThreeBandsBandMode, Setting{0, 1, true, false});
BENCHMARK_CAPTURE(RunEngine, SumMode2X, Setting{1, 0, false, false});
BENCHMARK_CAPTURE(RunEngine, SumMode4X, Setting{2, 0, false, false});
BENCHMARK_CAPTURE(RunEngine, SumMode8X, Setting{3, 0, false, false});
BENCHMARK_CAPTURE(RunEngine, BandMode8X, Setting{3, 1, true, false});
BENCHMARK_CAPTURE(RunEngine, PostModeMix50, Setting{0, 2, false, false, 50.0});
BENCHMARK_CAPTURE(RunEngine, PostModeMix50_8X, Setting{3, 2, false, false, 50.0});
BENCHMARK_CAPTURE(RunEngine, MidOnlySumMode, Setting{0, 0, false, false, 100.0, true});
BENCHMARK_CAPTURE(RunEngine, MidOnlySumMode2X, Setting{1, 0, false, false, 100.0, true});
BENCHMARK_CAPTURE(RunEngine, MidOnlyPostMode, Setting{0, 2, false, false, 100.0, true});
BENCHMARK_CAPTURE(RunEngine, MidOnlyPostMode8X, Setting{3, 2, false, false, 100.0, true});
