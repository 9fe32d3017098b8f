#pragma once

// The shared part of the Upsampler's and Downsampler's designs: clamps the
// request, designs the prototype and deals it into phase rows of
// kPhaseRowStride doubles (tap i to row i mod F, position i div F), zero
// beyond each row's taps.
struct PolyphaseLayout {
  int factor;
  int taps;
  int tapsPerPhase;
  int dotLength;  // tapsPerPhase rounded up to kPhaseDotBlock
};

PolyphaseLayout DesignPolyphaseRows(double* rows, int factor, int taps, int windowType,
                                    double cutoff, double param);
