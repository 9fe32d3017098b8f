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
// Roles: a lane has filters a and b, fed by the input, giving outA and outB.
// With twoCorners set, the split at both corners: b's output is split again,
// by c into outC and by d into outB, and a's output goes on through the
// single section p into outA. Filters a, b, c and d have kSections sections
// and p one; other orders run through Process one lane at a time.
//
// Threads: the audio thread, like CascadeFilter::Process.
struct CrossoverLanes {
  static constexpr int kLanes = 4;
  static constexpr int kSections = 2;  // order 4

  struct Lane {
    CascadeFilter* a = nullptr;  // null: the lane is idle and nothing of it is touched
    CascadeFilter* b = nullptr;
    CascadeFilter* c = nullptr;  // c, d and p: only with twoCorners
    CascadeFilter* d = nullptr;
    CascadeFilter* p = nullptr;
  };
  Lane lane[kLanes];
  bool twoCorners = false;  // every busy lane then has c, d and p

  // in[i][l]: sample i of lane l; outA/outB/outC likewise (outC only with
  // twoCorners). Idle lanes' inputs are ignored and their outputs undefined.
  void Run(const double (*in)[kLanes], double (*outA)[kLanes], double (*outB)[kLanes],
           double (*outC)[kLanes], int n) noexcept;
};
