#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "plugin/Ferromantle.h"

// The block the engine benchmarks feed: stereo 48 kHz in 512-frame blocks,
// two mixed tones per channel peaking above full scale, the same block
// again and again.
class EngineBlock {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kFrames = 512;

  EngineBlock() : mL(kFrames), mR(kFrames), mOutL(kFrames), mOutR(kFrames) {
    for (int i = 0; i < kFrames; ++i) {
      mL[size_t(i)] = 1.2 * std::sin(0.05 * i) + 0.3 * std::sin(0.9 * i);
      mR[size_t(i)] = 1.1 * std::sin(0.031 * i) - 0.2 * std::sin(1.3 * i);
    }
  }
  // Runs enough blocks that a fade after an oversampling change has ended.
  void Settle(Ferromantle& plug) {
    for (int i = 0; i < 200; ++i) Process(plug);
  }
  void Process(Ferromantle& plug) {
    double* in[2] = {mL.data(), mR.data()};
    double* out[2] = {mOutL.data(), mOutR.data()};
    plug.ProcessDoubleReplacing(in, out, kFrames);
    benchmark::DoNotOptimize(mOutL.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<double> mL, mR, mOutL, mOutR;
};
