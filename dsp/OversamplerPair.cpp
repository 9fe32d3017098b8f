#include "dsp/OversamplerPair.h"

#include "dsp/FirDesign.h"

OversamplerPair::OversamplerPair()
    : mUp(std::make_unique<Upsampler>(2, kWindowBlackman, 0.5)),
      mDown(std::make_unique<Downsampler>(2, kWindowBlackman, 0.5)) {}

void OversamplerPair::SetFactor(int taps, int windowType, double factor, double cutoff,
                                double param) {
  mUp->Design(static_cast<int>(factor), taps, windowType, cutoff, param);
}

void OversamplerPair::DesignForFactor(int factor) {
  mDown->Design(factor, kDownTapsPerPhase * factor, kWindowKbd, kDownCutoff / factor, kKbdParam);
  SetFactor(kUpTapsPerPhase * factor, kWindowKbd, factor, kUpCutoff / factor, kKbdParam);
}

int OversamplerPair::LatencySamples() const noexcept {
  return (mUp->TapsPerPhase() + mDown->TapsPerPhase()) / 2;
}

void OversamplerPair::Reset() noexcept {
  mUp->Reset();
  mDown->Reset();
}
