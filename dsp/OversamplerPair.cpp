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
  // In sub-samples the chain is late by the two kernels' centres,
  // (up - 1) / 2 + (down - 1) / 2, less the F - 1 by which the decimator's
  // output sample leads (it stands at its step's latest sub-sample).
  const int f = mUp->Factor();
  const int lateSubSamples = (mUp->Taps() + mDown->Taps()) / 2 - f;
  return (lateSubSamples + f / 2) / f;
}

void OversamplerPair::Reset() noexcept {
  mUp->Reset();
  mDown->Reset();
}
