#pragma once
#include <atomic>

#include "dsp/CascadeFilter.h"
#include "dsp/CrossoverBands.h"
#include "framework/plug/Relaxed.h"

// Carries new crossover coefficients from the thread that designs them to the
// audio thread without a lock and without stopping the audio: a crossover
// drag redesigns the filters many times a second, and each design must reach
// the running filters whole, never half old and half new.
//
// A sequence counter brackets every publication (odd while writing). The
// audio thread copies a group's designs at the start of a block and keeps them
// only when the counter was even and unchanged around the copy; otherwise it
// tries again at the next block.
class CrossoverHandover {
 public:
  // The designs of a group, in the group's role order.
  using Designs = CascadeFilter::Coefficients[kCrossoverGroupSize];

  // Designing thread, under the plug mutex (one writer).
  void Publish(const Designs& designs) noexcept {
    const unsigned seq = mSequence.load(std::memory_order_relaxed);
    mSequence.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (int i = 0; i < kCrossoverGroupSize; ++i) {
      mCoef[i][0] = designs[i].b0;
      mCoef[i][1] = designs[i].b1;
      mCoef[i][2] = designs[i].b2;
      mCoef[i][3] = designs[i].a1;
      mCoef[i][4] = designs[i].a2;
    }
    mSequence.store(seq + 2, std::memory_order_release);
  }

  // Audio thread (or a thread holding the engine guard). True when a design
  // newer than the last one taken was copied whole into designs.
  bool Take(Designs& designs) noexcept {
    const unsigned before = mSequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0 || before == mTaken) return false;
    for (int i = 0; i < kCrossoverGroupSize; ++i)
      designs[i] = {mCoef[i][0], mCoef[i][1], mCoef[i][2], mCoef[i][3], mCoef[i][4]};
    std::atomic_thread_fence(std::memory_order_acquire);
    if (mSequence.load(std::memory_order_relaxed) != before) return false;
    mTaken = before;
    return true;
  }

 private:
  std::atomic<unsigned> mSequence{0};
  Relaxed<double> mCoef[kCrossoverGroupSize][5];
  unsigned mTaken = 0;  // audio thread (or guard holder) only
};
