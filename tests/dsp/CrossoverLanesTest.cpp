#include "dsp/CrossoverLanes.h"

#include <gtest/gtest.h>

#include <random>

#include "dsp/CrossoverBands.h"

namespace {

constexpr int kLanes = CrossoverLanes::kLanes;

// Every lane a group of its own at its own corners, and a twin of each group
// stepped one filter at a time through Process: the lanes must give the twin's
// outputs to the bit and leave the same delay values behind.
struct Groups {
  CascadeFilter lanes[kLanes][kCrossoverGroupSize];
  CascadeFilter twins[kLanes][kCrossoverGroupSize];
  explicit Groups(int order) {
    for (int l = 0; l < kLanes; ++l) {
      for (auto* g : {lanes[l], twins[l]}) {
        SetCrossoverGroupOrders(g);
        if (order != 4)
          for (int i = 0; i < 4; ++i) g[i].SetOrder(order);
        DesignCrossoverGroup(g, 100.0 * (l + 1), 2500.0 + 1000.0 * l, 44100.0);
      }
    }
  }
};

// Lanes 0 to 2 busy, lane 3 idle; with both corners, and with one.
TEST(CrossoverLanes, StepsEachLaneAsItsFiltersWouldOneByOne) {
  for (const int order : {4, 6}) {  // 6: not the lanes' order, run one lane at a time
    for (const bool twoCorners : {true, false}) {
      Groups g(order);
      CrossoverLanes lanes;
      lanes.twoCorners = twoCorners;
      for (int l = 0; l < 3; ++l) {
        CascadeFilter* f = g.lanes[l];
        lanes.lane[l] = twoCorners ? CrossoverLanes::Lane{&f[0], &f[2], &f[3], &f[1], &f[4]}
                                   : CrossoverLanes::Lane{&f[0], &f[2]};
      }
      constexpr int n = 48;
      double in[n][kLanes], outA[n][kLanes], outB[n][kLanes], outC[n][kLanes];
      std::mt19937 rng(9);
      std::uniform_real_distribution<double> noise(-1.0, 1.0);
      for (int run = 0; run < 3; ++run) {  // the state carries from run to run
        for (auto& row : in)
          for (double& x : row) x = noise(rng);
        lanes.Run(in, outA, outB, outC, n);
        for (int l = 0; l < 3; ++l) {
          CascadeFilter* t = g.twins[l];
          for (int i = 0; i < n; ++i) {
            const double x = in[i][l];
            if (twoCorners) {
              ASSERT_EQ(outA[i][l], t[4].Process(t[0].Process(x))) << order << l << i;
              const double upper = t[2].Process(x);
              ASSERT_EQ(outC[i][l], t[3].Process(upper)) << order << l << i;
              ASSERT_EQ(outB[i][l], t[1].Process(upper)) << order << l << i;
            } else {
              ASSERT_EQ(outA[i][l], t[0].Process(x)) << order << l << i;
              ASSERT_EQ(outB[i][l], t[2].Process(x)) << order << l << i;
            }
          }
        }
      }
      for (int l = 0; l < 3; ++l)
        for (int i = 0; i < kCrossoverGroupSize; ++i) {
          EXPECT_EQ(g.lanes[l][i].W1(), g.twins[l][i].W1()) << order << twoCorners << l << i;
          EXPECT_EQ(g.lanes[l][i].W2(), g.twins[l][i].W2()) << order << twoCorners << l << i;
        }
      for (int i = 0; i < kCrossoverGroupSize; ++i) EXPECT_EQ(g.lanes[3][i].W1(), 0.0) << "idle lane";
    }
  }
}

}  // namespace
