/*
 * Splits each sample into low, mid and high bands with one group of filters, and turns a gain into
 * a pair of factors. Orders are set before audio runs, as SetOrder allocates; SplitBands then
 * advances the filters' delay values at every call.
 */
#include "dsp/CrossoverBands.h"

void SetCrossoverGroupOrders(CascadeFilter* group) {
  for (int i = 0; i < kCrossoverGroupSize; ++i) group[i].SetOrder(i == kCrossoverAllpass ? 2 : 4);
}

void DesignCrossoverGroup(CascadeFilter* group, double lowHz, double highHz,
                          double sampleRate) noexcept {
  // Filters 0 and 2 share the low corner, 1 and 3 the high one; each pair sums flat only while
  // corner and Q agree.
  group[0].Design(kFilterLowpass, false, lowHz, sampleRate, kCrossoverQ, kCrossoverGainDb);
  group[1].Design(kFilterHighpass, false, highHz, sampleRate, kCrossoverQ, kCrossoverGainDb);
  group[2].Design(kFilterHighpass, false, lowHz, sampleRate, kCrossoverQ, kCrossoverGainDb);
  group[3].Design(kFilterLowpass, false, highHz, sampleRate, kCrossoverQ, kCrossoverGainDb);
  // The same Q as the sections: the all-pass's poles are the high corner's
  // crossover poles, so it turns the phase as its pair's sum does.
  group[kCrossoverAllpass].Design(kFilterAllpass, false, highHz, sampleRate, kCrossoverQ,
                                  kCrossoverGainDb);
}

Bands SplitBands(CascadeFilter* group, bool hasLowBand, bool hasHighBand, double x) noexcept {
  Bands b;
  if (hasLowBand && !hasHighBand) {
    b.low = group[0].Process(x);
    b.mid = group[2].Process(x);
  } else if (hasHighBand && !hasLowBand) {
    b.mid = group[3].Process(x);
    b.high = group[1].Process(x);
  } else {
    // Mid and high together carry the high corner's phase turn, so low gets it from the all-pass;
    // otherwise the three would not sum flat.
    b.low = group[kCrossoverAllpass].Process(group[0].Process(x));
    const double upper = group[2].Process(x);
    b.mid = group[3].Process(upper);
    b.high = group[1].Process(upper);
  }
  return b;
}

BandGainPair StageBandGain(int gainSelect, double g) noexcept {
  switch (gainSelect) {
    case kGainSelectIn: return {g, 1.0};
    // A gain of 2 gives 2 and about 0.5, which nearly cancel when multiplied.
    case kGainSelectSideChain: return {g, 1.0 / g + 2.22045e-15};
    default: return {1.0, g};
  }
}
