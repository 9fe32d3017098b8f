/*
 * Checks that plug-in instances do not affect one another, first in sequence and then in parallel.
 * The sequential test compares each new instance's starting values with the first one's, then
 * changes it, renders a block and closes it. The threaded test renders seeded settings one at a
 * time as a reference, then expects identical samples when they render together. Fixed seeds make
 * both the settings and the input repeatable.
 */
#include <thread>

#include "tests/validation/ValidationHost.h"

namespace validation {
namespace {

// Opens, initialises and sets up an instance for 44.1 kHz blocks of 512.
void OpenForAudio(PluginHost& host, double rate = 44100.0) {
  ASSERT_TRUE(host.Open());
  host.Initialize();
  host.SetMaxBlockSize(512);
  host.SetSampleRate(rate);
}

// Draws setting `seed` in a fresh instance and renders its blocks.
std::vector<float> RenderSetting(uint32_t seed, int nBlocks) {
  PluginHost host(MakeValidatedPlug);
  OpenForAudio(host);
  std::mt19937 rng(kSeed + seed);
  DrawSetting(host, rng);
  host.Reset();
  BlockRunner runner(host, seed);
  std::vector<float> out;
  for (int b = 0; b < nBlocks; ++b) {
    if (!runner.Run(2, 512)) break;
    // The runner's buffers hold kMaxFrames samples, so just the first 512 belong to this block.
    // Eight blocks give 8 x 2 x 512 = 8192 floats, channel 0 before channel 1 within each block.
    for (int c = 0; c < 2; ++c) out.insert(out.end(), runner.Out(c).begin(), runner.Out(c).begin() + 512);
  }
  return out;
}

TEST(Validator, OpensAndClosesInstancesOneAfterAnother) {
  const int n = Scaled(200);
  std::vector<double> defaults;
  std::mt19937 rng(kSeed);
  long blocks = 0;
  for (int i = 0; i < n; ++i) {
    PluginHost host(MakeValidatedPlug);
    OpenForAudio(host);
    ASSERT_EQ(host.NParams(), kNumParams);
    std::vector<double> now;
    for (int id = 0; id < kNumParams; ++id) now.push_back(host.GetParameter(id));
    // What the last instance was set to never shows in the next one.
    if (defaults.empty()) defaults = now;
    ASSERT_EQ(now, defaults) << "instance " << i;
    DrawSetting(host, rng);
    BlockRunner runner(host, static_cast<uint32_t>(i));
    ASSERT_TRUE(runner.Run(2, 64));
    blocks += runner.blocks;
    host.Close();
    EXPECT_FALSE(host.IsOpen());
  }
  Figure("sequential instances", std::to_string(n) + " opened and closed, " + std::to_string(blocks) +
                                     " blocks rendered");
}

TEST(Validator, EightInstancesAtOnceOnThreadsShareNoState) {
  constexpr int kThreads = 8;
  // nBlocks is a const int with a constant initialiser, which lets the lambda below use it without
  // capturing it; a value computed at run time would need a capture.
  const int rounds = Scaled(3), nBlocks = 8;
  std::vector<std::vector<float>> expected;
  for (int k = 0; k < kThreads; ++k) expected.push_back(RenderSetting(static_cast<uint32_t>(k), nBlocks));

  for (int round = 0; round < rounds; ++round) {
    // Sized before the threads start, so each thread writes its own element without a lock and
    // nothing reallocates under them.
    std::vector<std::vector<float>> got(kThreads);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k)
      threads.emplace_back([&got, k] { got[static_cast<size_t>(k)] = RenderSetting(static_cast<uint32_t>(k), nBlocks); });
    for (auto& t : threads) t.join();
    for (int k = 0; k < kThreads; ++k)
      ASSERT_EQ(got[static_cast<size_t>(k)], expected[static_cast<size_t>(k)]) << "instance " << k << ", round " << round;
  }
  Figure("concurrent instances", std::to_string(rounds * kThreads) + " on " + std::to_string(kThreads) +
                                     " threads, each rendering as it does alone");
}

}  // namespace
}  // namespace validation
