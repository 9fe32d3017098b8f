#pragma once
#include <atomic>

#include "dsp/CascadeFilter.h"
#include "dsp/CrossoverBands.h"

// Carries new crossover coefficients from the thread that designs them to the
// audio thread without a lock and without stopping the audio: a crossover
// drag redesigns the filters many times a second, and each design must reach
// the running filters whole, never half old and half new.
//
// A sequence counter brackets every publication (odd while writing). The
// audio thread copies a group's designs at the start of a block and keeps them
// only when the counter was even and unchanged around the copy; otherwise it
// tries again at the next block. Each coefficient is stored with release and
// loaded with acquire, so a copy that met any part of a newer publication
// sees that publication's odd counter when it looks again: the ordering that
// fences around relaxed copies would give, in accesses ThreadSanitizer
// follows (it does not follow fences). On x86-64 all of them are plain moves.
class CrossoverHandover {
 public:
  // The designs of a group, in the group's role order.
  using Designs = CascadeFilter::Coefficients[kCrossoverGroupSize];

  // Designing thread, under the plug mutex (one writer).
  void Publish(const Designs& designs) noexcept {
    const unsigned seq = mSequence.load(std::memory_order_relaxed);
    mSequence.store(seq + 1, std::memory_order_relaxed);
    for (int i = 0; i < kCrossoverGroupSize; ++i) {
      const double coef[5] = {designs[i].b0, designs[i].b1, designs[i].b2, designs[i].a1, designs[i].a2};
      for (int k = 0; k < 5; ++k) mCoef[i][k].store(coef[k], std::memory_order_release);
    }
    mSequence.store(seq + 2, std::memory_order_release);
  }

  // Audio thread (or a thread holding the engine guard). True when a design
  // newer than the last one taken was copied whole into designs.
  bool Take(Designs& designs) noexcept {
    const unsigned before = mSequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0 || before == mTaken) return false;
    for (int i = 0; i < kCrossoverGroupSize; ++i) {
      double coef[5];
      for (int k = 0; k < 5; ++k) coef[k] = mCoef[i][k].load(std::memory_order_acquire);
      designs[i] = {coef[0], coef[1], coef[2], coef[3], coef[4]};
    }
    if (mSequence.load(std::memory_order_relaxed) != before) return false;
    mTaken = before;
    return true;
  }

 private:
  std::atomic<unsigned> mSequence{0};
  std::atomic<double> mCoef[kCrossoverGroupSize][5] = {};
  unsigned mTaken = 0;  // audio thread (or guard holder) only
};
