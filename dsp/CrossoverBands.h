#pragma once
#include "dsp/CascadeFilter.h"

// The crossover's pieces that do not depend on the plug-in object: the design
// of one group of filters, the band formation and the band gain staging.
//
// A group of five filters splits one signal at the low/mid corner ("HPF")
// and the mid/high corner ("LPF"):
//   group[0] low-pass at the low corner   -> low band
//   group[1] high-pass at the high corner -> high band
//   group[2] high-pass at the low corner  -> mid band (with group[3])
//   group[3] low-pass at the high corner  -> mid band (with group[2])
//   group[4] all-pass at the high corner  -> low band, after group[0]
// The first four are fourth-order Linkwitz-Riley filters; the all-pass is a
// single second-order section with their poles at the high corner.
inline constexpr int kCrossoverGroupSize = 5;
inline constexpr int kCrossoverAllpass = 4;
inline constexpr double kCrossoverQ = 0.707;
inline constexpr double kCrossoverGainDb = 1.0;  // ignored by the designs used

// Gives the four Linkwitz-Riley filters of a group their two sections (the
// all-pass stays a single section). Allocates: construction only.
void SetCrossoverGroupOrders(CascadeFilter* group);

// Designs all five filters; their delay values stay.
void DesignCrossoverGroup(CascadeFilter* group, double lowHz, double highHz,
                          double sampleRate) noexcept;

struct Bands {
  double low = 0.0, mid = 0.0, high = 0.0;
};

// Runs only the filters the formation uses; an absent band is 0 and its
// filter keeps its state.
//
// With both bands, or with neither (the split after the clipper uses the full
// formation then), the signal is split at the low corner and the upper part
// again at the high corner: mid = group[3](group[2](x)) and
// high = group[1](group[2](x)). A Linkwitz-Riley pair sums to the all-pass
// of its corner, so mid + high is the low corner's high-pass through the high
// corner's all-pass; the low band goes through that all-pass too
// (group[4](group[0](x))), which puts it back in phase with them, and the
// three bands sum to the two corners' all-passes in series: a flat magnitude
// however close the corners are. Split at each corner from the input alone,
// the low band would miss the high corner's phase turn and cancel part of the
// mid band around and between the corners.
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
