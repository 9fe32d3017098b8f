#pragma once
#include "dsp/CascadeFilter.h"

// Up to four crossover groups stepped side by side over a run of samples,
// one group per lane of a vector: the wet and the dry split of both
// channels together. Every filter still computes exactly what its Process
// would, sample by sample; only the independent filters' steps interleave,
// and their delay values stay in registers for the whole run instead of
// going through memory each sample, which is what limited the one filter at
// a time loop (each section's recursion waited for its own store).
//
// Roles: a lane has filters a and b, fed by the input, and optionally a
// chain c1 then c2. Every filter of every used role has kSections sections;
// other orders run through Process one lane at a time.
//
// Threads: the audio thread, like CascadeFilter::Process.
struct CrossoverLanes {
  static constexpr int kLanes = 4;
  static constexpr int kSections = 2;  // order 4

  struct Lane {
    CascadeFilter* a = nullptr;  // null: the lane is idle and nothing of it is touched
    CascadeFilter* b = nullptr;
    CascadeFilter* c1 = nullptr;  // null: no chain in this lane group
    CascadeFilter* c2 = nullptr;
  };
  Lane lane[kLanes];
  bool chain = false;  // the c1, c2 chain runs (every busy lane must have it)

  // in[i][l]: sample i of lane l; outA/outB/outC likewise (outC only with
  // the chain). Idle lanes' inputs are ignored and their outputs undefined.
  void Run(const double (*in)[kLanes], double (*outA)[kLanes], double (*outB)[kLanes],
           double (*outC)[kLanes], int n) noexcept;
};
