#pragma once
#include "dsp/CascadeFilter.h"

// The crossover's pieces that do not depend on the plug-in object: the design
// of one group of four filters, the band formation and the band gain staging.
//
// A group of four filters splits one signal at the low/mid corner ("HPF")
// and the mid/high corner ("LPF"):
//   group[0] low-pass at the low corner   -> low band
//   group[1] high-pass at the high corner -> high band
//   group[2] high-pass at the low corner  -> mid band (with group[3])
//   group[3] low-pass at the high corner  -> mid band (with group[2])
inline constexpr double kCrossoverQ = 0.707;
inline constexpr double kCrossoverGainDb = 1.0;  // ignored by the two designs used

// Designs all four filters; their delay values stay.
void DesignCrossoverGroup(CascadeFilter* group, double lowHz, double highHz,
                          double sampleRate) noexcept;

struct Bands {
  double low = 0.0, mid = 0.0, high = 0.0;
};

// Runs only the filters the formation uses; an absent band is 0 and its
// filter keeps its state. With both bands, or with neither (the split after
// the clipper uses the full formation then), the mid band is group[2] and
// group[3] in series.
Bands SplitBands(CascadeFilter* group, bool hasLowBand, bool hasHighBand, double x) noexcept;

// "Gain Select" staging of one band's linear gain g: the factor applied
// before the clipper and the one applied after it.
struct BandGainPair {
  double pre = 1.0, post = 1.0;
};
enum EGainSelect { kGainSelectIn = 0, kGainSelectSideChain = 1, kGainSelectOut = 2 };
// 0 "In Gain": {g, 1}; 1 "SideChain": {g, 1/g + 2.22045e-15}, so the clipper
// is driven by g and the band keeps only what it removed; anything else
// "Out Gain": {1, g}.
BandGainPair StageBandGain(int gainSelect, double g) noexcept;
