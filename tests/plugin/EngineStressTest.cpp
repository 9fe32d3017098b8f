// One thread renders while another reconfigures the engine at random: no
// data race (run under ThreadSanitizer), no crash, output finite and bounded,
// and a crossover sweep never drops a block to silence.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "EngineFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RenderStats {
  std::atomic<long> blocks{0};  // read by the reconfiguring thread while rendering
  long nonFinite = 0, outOfBounds = 0, silentBlocks = 0;
};

// Renders noise at 0.9 full scale through the host's float path until stop.
void RenderUntil(PluginHost& host, const std::atomic<bool>& stop, RenderStats& stats) {
  constexpr int kBlock = 256;
  std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
  const auto nl = Noise(kBlock * 64, 0.9, 31), nr = Noise(kBlock * 64, 0.9, 32);
  const float* in[2] = {l.data(), r.data()};
  float* out[2] = {ol.data(), orr.data()};
  size_t pos = 0;
  while (!stop.load()) {
    for (int i = 0; i < kBlock; ++i, pos = (pos + 1) % nl.size()) {
      l[size_t(i)] = float(nl[pos]);
      r[size_t(i)] = float(nr[pos]);
    }
    host.Render(in, out, 2, kBlock);
    bool silent = true;
    for (int i = 0; i < kBlock; ++i)
      for (float v : {ol[size_t(i)], orr[size_t(i)]}) {
        if (!std::isfinite(v)) ++stats.nonFinite;
        else if (std::fabs(v) > 16.0f) ++stats.outOfBounds;
        if (v != 0.0f) silent = false;
      }
    if (silent) ++stats.silentBlocks;
    ++stats.blocks;
  }
}

void BandsUnderMutex(EngineFixture& e) {
  WDL_MutexLock lock(e.Plug().GetMutexPtr());
  e.ApplyBands();
}

TEST(EngineStress, RandomReconfigurationWhileRendering) {
  EngineFixture e(48000.0);
  std::atomic<bool> stop{false};
  RenderStats stats;
  std::thread audio([&] { RenderUntil(e.Host(), stop, stats); });
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  // A fixed amount of work rather than a fixed time, so that a slow
  // (sanitised, loaded) build tries as many collisions as a fast one.
  long changes = 0;
  const auto giveUp = Clock::now() + std::chrono::seconds(120);
  while ((changes < 400 || stats.blocks.load() < 200) && Clock::now() < giveUp) {
    switch (pick(8)) {
      case 0: e.Set(kOver, pick(4)); break;
      case 1: e.Set(kBypass, pick(2)); break;
      case 2: e.Set(kFilterLow, 20.0 + pick(980)); BandsUnderMutex(e); break;
      case 3: e.Set(kFilterHigh, 2500.0 + pick(17500)); BandsUnderMutex(e); break;
      case 4: e.Set(kLowProcess + pick(3), pick(2)); break;
      case 5: e.Host().Reset(); break;
      case 6:
        e.Set(kGainSelect, pick(3));
        e.Set(kmsMode, pick(2));
        // Mid/side with one channel left unclipped splits that channel too.
        e.Set(pick(2) ? kMProc : kSProc, pick(2));
        break;
      case 7: e.Host().Settle(); break;
    }
    ++changes;
    std::this_thread::sleep_for(std::chrono::microseconds(200 + pick(2000)));
  }
  stop = true;
  audio.join();
  EXPECT_GT(stats.blocks, 100);
  EXPECT_GT(changes, 100);
  EXPECT_EQ(stats.nonFinite, 0);
  EXPECT_EQ(stats.outOfBounds, 0);
}

TEST(EngineStress, CrossoverSweepDropsNoBlock) {
  EngineFixture e(48000.0);
  e.Set(kOver, 2);
  e.Set(kLowProcess, 1.0);
  e.Set(kHighProcess, 1.0);
  e.Set(kFilterHigh, 8000.0);
  BandsUnderMutex(e);
  e.SettleFade();
  std::atomic<bool> stop{false};
  RenderStats stats;
  std::thread audio([&] { RenderUntil(e.Host(), stop, stats); });
  const auto end = Clock::now() + std::chrono::seconds(2);
  double hz = 20.0, step = 7.0;
  while (Clock::now() < end) {
    hz += step;
    if (hz > 1000.0 || hz < 20.0) step = -step;
    e.Set(kFilterLow, hz);
    // The high corner moves with it: its all-pass in the low band is redesigned too.
    e.Set(kFilterHigh, 2500.0 + (hz - 20.0) * 17.5);
    BandsUnderMutex(e);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  stop = true;
  audio.join();
  EXPECT_GT(stats.blocks, 100);
  EXPECT_EQ(stats.silentBlocks, 0);
  EXPECT_EQ(stats.nonFinite, 0);
  EXPECT_EQ(stats.outOfBounds, 0);
}

}  // namespace
