// The oversampled clipper's cost: an upsample, clip, downsample chain at 2X,
// 4X and 8X, against this machine's own multiply-add peak.
//
// The peak is a plain multiply-add loop over data in the L1 cache: each
// multiply-add takes one operand from memory and one from a register, with
// enough independent sums that only the multiply-add units limit it. It runs
// at the same vector width as the oversamplers' kernels (AVX2 with FMA where
// the processor has both), so a chain's share of it says how much of what
// the core can do at that width the chain uses.
//
// Every chain reports input samples per second (items), multiply-adds per
// second (MACs) and its share of the peak in per cent, twice: peak_pct over
// the whole run against the best peak run (printed as a rate, read "/s" as
// "%"), and slice_peak_pct from short slices of chain and peak taken in turn,
// best slice of each (the steadier figure on a shared machine). Rates are
// per second of the benchmark thread's CPU time.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include "dsp/OversamplerPair.h"
#include "dsp/PhaseDot.h"

namespace {

constexpr int kPeakLength = 2048;  // 16 KiB: well inside the L1 data cache

__attribute__((target("avx2,fma"))) double PeakKernelAvx2(const double* x, int n, int passes) {
  const __m256d c = _mm256_set1_pd(0.999);
  __m256d a[10];
  for (auto& v : a) v = _mm256_setzero_pd();
  for (int p = 0; p < passes; ++p) {
    for (int i = 0; i < n; i += 40) {
      for (int k = 0; k < 10; ++k) a[k] = _mm256_fmadd_pd(_mm256_loadu_pd(x + i + 4 * k), c, a[k]);
    }
  }
  __m256d s = a[0];
  for (int k = 1; k < 10; ++k) s = _mm256_add_pd(s, a[k]);
  double out[4];
  _mm256_storeu_pd(out, s);
  return out[0] + out[1] + out[2] + out[3];
}

double PeakKernelPortable(const double* x, int n, int passes) {
  double a[8] = {};
  for (int p = 0; p < passes; ++p)
    for (int i = 0; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) a[k] += x[i + k] * 0.999;
  double s = 0.0;
  for (double v : a) s += v;
  return s;
}

bool HasAvx2Fma() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Multiply-adds per pass over the array (a multiple of 40 is used).
constexpr int kPeakUsed = kPeakLength / 40 * 40;

double RunPeak(const std::vector<double>& x, int passes) {
  return HasAvx2Fma() ? PeakKernelAvx2(x.data(), kPeakUsed, passes)
                      : PeakKernelPortable(x.data(), kPeakUsed, passes);
}

std::vector<double> PeakData() {
  std::vector<double> x(kPeakLength + 64);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (double& v : x) v = d(rng);
  return x;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The best peak rate seen in this process, in multiply-adds per second of
// this thread's CPU time (the same clock the chains' rates are taken on).
double gPeak = 0.0;

double PeakMacsPerSecond() {
  if (gPeak == 0.0) {  // the peak benchmark was filtered out: measure it here
    const std::vector<double> x = PeakData();
    for (int r = 0; r < 20; ++r) {
      const double t0 = ThreadCpuSeconds();
      benchmark::DoNotOptimize(RunPeak(x, 1000));
      gPeak = std::max(gPeak, kPeakUsed * 1000.0 / (ThreadCpuSeconds() - t0));
    }
  }
  return gPeak;
}

void BM_PeakMultiplyAdd(benchmark::State& state) {
  const std::vector<double> x = PeakData();
  const double t0 = ThreadCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(RunPeak(x, 100));
  const double macs = static_cast<double>(state.iterations()) * kPeakUsed * 100;
  gPeak = std::max(gPeak, macs / (ThreadCpuSeconds() - t0));
  state.counters["MACs"] = benchmark::Counter(macs, benchmark::Counter::kIsRate);
  state.SetLabel(PhaseDotImplementation());
}

// The block's floating-point mode: flush and treat denormals as zero, round
// toward zero; restored afterwards.
class BlockFpMode {
 public:
  BlockFpMode() : mSaved(_mm_getcsr()) { _mm_setcsr((mSaved & ~0x6000u) | 0x6000u | 0x8040u); }
  ~BlockFpMode() { _mm_setcsr(mSaved); }

 private:
  unsigned mSaved;
};

// One block of the chain: upsample, clip each sub-sample, downsample.
constexpr int kBlock = 512;

void RunChain(OversamplerPair& pair, const std::vector<double>& in, std::vector<double>& out) {
  const int factor = pair.mUp->Factor();
  const double threshold = 0.5;
  for (int t = 0; t < kBlock; ++t) {
    pair.mUp->Push(in[t]);
    for (int j = 0; j < factor; ++j)
      pair.mDown->Push(std::clamp(pair.mUp->Next(), -threshold, threshold));
    out[t] = pair.mDown->Take();
  }
  benchmark::DoNotOptimize(out.data());
  benchmark::ClobberMemory();
}

// The chain's share of the peak, from short slices of each taken in turn and
// the best slice of each kept: on a shared machine both then see the same
// quiet moments.
double InterleavedShare(OversamplerPair& pair, const std::vector<double>& in,
                        std::vector<double>& out) {
  const std::vector<double> x = PeakData();
  const double macsPerBlock = kBlock * static_cast<double>(pair.mUp->Taps() + pair.mDown->Taps());
  const int blocks = std::max(1, static_cast<int>(2e6 / macsPerBlock));  // ~1 ms slices
  double bestChain = 0.0, bestPeak = 0.0;
  for (int round = 0; round < 40; ++round) {
    double t0 = ThreadCpuSeconds();
    for (int b = 0; b < blocks; ++b) RunChain(pair, in, out);
    bestChain = std::max(bestChain, blocks * macsPerBlock / (ThreadCpuSeconds() - t0));
    t0 = ThreadCpuSeconds();
    benchmark::DoNotOptimize(RunPeak(x, 1000));
    bestPeak = std::max(bestPeak, kPeakUsed * 1000.0 / (ThreadCpuSeconds() - t0));
  }
  return bestChain / bestPeak;
}

void BM_OversampledClip(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  OversamplerPair pair;
  pair.DesignForFactor(factor);
  std::vector<double> in(kBlock), out(kBlock);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (double& v : in) v = d(rng);
  double share = 0.0;
  {
    BlockFpMode mode;
    share = InterleavedShare(pair, in, out);
    for (auto _ : state) RunChain(pair, in, out);
  }
  const double samples = static_cast<double>(state.iterations()) * kBlock;
  const double macsPerSample = pair.mUp->Taps() + pair.mDown->Taps();
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["MACs"] = benchmark::Counter(samples * macsPerSample, benchmark::Counter::kIsRate);
  // Share of the peak over the whole run, and from the interleaved best slices.
  state.counters["peak_pct"] = benchmark::Counter(
      samples * macsPerSample * 100.0 / PeakMacsPerSecond(), benchmark::Counter::kIsRate);
  state.counters["slice_peak_pct"] = share * 100.0;
  state.SetLabel(PhaseDotImplementation());
}

}  // namespace

// The machine is shared: repeat, and compare the best repetition of each
// chain with the best of the peak (the median is printed as well).
static double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_PeakMultiplyAdd)->Repetitions(5)->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OversampledClip)->Arg(2)->Arg(4)->Arg(8)->Repetitions(5)
    ->ComputeStatistics("max", Max)->ReportAggregatesOnly(true);

namespace {

// The two halves alone, to show where a chain's time goes.
void BM_UpsampleOnly(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  OversamplerPair pair;
  pair.DesignForFactor(factor);
  std::vector<double> in(512);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (double& v : in) v = d(rng);
  double sink = 0.0;
  for (auto _ : state) {
    for (double x : in) {
      pair.mUp->Push(x);
      for (int j = 0; j < factor; ++j) sink += pair.mUp->Next();
    }
    benchmark::DoNotOptimize(sink);
  }
  const double samples = static_cast<double>(state.iterations()) * 512;
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["MACs"] = benchmark::Counter(samples * pair.mUp->Taps(), benchmark::Counter::kIsRate);
}

void BM_DownsampleOnly(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  OversamplerPair pair;
  pair.DesignForFactor(factor);
  std::vector<double> in(512 * 8);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (double& v : in) v = d(rng);
  double sink = 0.0;
  for (auto _ : state) {
    for (int t = 0; t < 512; ++t) {
      for (int j = 0; j < factor; ++j) pair.mDown->Push(in[t * 8 + j]);
      sink += pair.mDown->Take();
    }
    benchmark::DoNotOptimize(sink);
  }
  const double samples = static_cast<double>(state.iterations()) * 512;
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["MACs"] = benchmark::Counter(samples * pair.mDown->Taps(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_UpsampleOnly)->Arg(2)->Arg(8);
BENCHMARK(BM_DownsampleOnly)->Arg(2)->Arg(8);
