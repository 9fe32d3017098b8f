// What settling a plug-in before a stream costs beside the stream itself: a
// tenth of a second of 48 kHz stereo rendered in 512-frame blocks by a host
// opened, initialised and set for it, with and without the host's settle
// before the first block. Opening the instance is left out of the timing.
// Counters: settled_us and unsettled_us, the mean CPU time of each, and
// ratio, the one over the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr int kFrames = kRate / 10;

struct Setting {
  int over;           // Oversample index: 0 OFF, 3 8X
  double releaseMs;
};

// A host opened, initialised and set, ready for its first block.
std::unique_ptr<PluginHost> OpenHost(Setting s) {
  auto host = std::make_unique<PluginHost>(MakePlug);
  host->Open();
  host->Initialize();
  host->SetSampleRate(kRate);
  host->SetMaxBlockSize(kBlock);
  host->SetParameter(kOver, s.over);
  host->SetParameter(kReleaseTime, s.releaseMs);
  return host;
}

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Each iteration times a settled and an unsettled stream, in turn first, on
// two fresh hosts; the iteration time is the settled one's.
void RenderTenth(benchmark::State& state, Setting s) {
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(kFrames);
    out[c].resize(kFrames);
  }
  for (int i = 0; i < kFrames; ++i) {
    in[0][size_t(i)] = float(0.6 * std::sin(0.05 * i) + 0.3 * std::sin(0.9 * i));
    in[1][size_t(i)] = float(0.55 * std::sin(0.031 * i) - 0.2 * std::sin(1.3 * i));
  }
  auto stream = [&](bool settle) {
    auto host = OpenHost(s);
    const double start = CpuNow();
    if (settle) host->Settle();
    for (int at = 0; at < kFrames; at += kBlock) {
      const float* ins[2] = {in[0].data() + at, in[1].data() + at};
      float* outs[2] = {out[0].data() + at, out[1].data() + at};
      host->Render(ins, outs, 2, std::min(kBlock, kFrames - at));
    }
    benchmark::DoNotOptimize(out[0].data());
    return CpuNow() - start;
  };
  double settled = 0.0, unsettled = 0.0;
  long n = 0;
  for (auto _ : state) {
    double a, b;
    if (n % 2 == 0) {
      a = stream(true);
      b = stream(false);
    } else {
      b = stream(false);
      a = stream(true);
    }
    settled += a;
    unsettled += b;
    ++n;
    state.SetIterationTime(a);
  }
  state.counters["settled_us"] = 1e6 * settled / double(n);
  state.counters["unsettled_us"] = 1e6 * unsettled / double(n);
  state.counters["ratio"] = settled / unsettled;
}

}  // namespace

BENCHMARK_CAPTURE(RenderTenth, Default, Setting{0, 1000.0})
    ->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderTenth, Oversampled8XRelease5000, Setting{3, 5000.0})
    ->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
