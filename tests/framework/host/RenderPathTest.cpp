/*
 * Drives a PluginHost around a recording plug-in and checks both ends of the render path: what the
 * plug-in was handed, and what came back in the caller's buffers. Each test builds a Rig, which
 * opens the host on a fresh ProbePlug, then changes settings or calls Render and reads the probe's
 * counters. Those counters accumulate over the probe's life, so expected figures include the
 * resets and blocks caused by earlier calls in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/host/PluginHost.h"

namespace {

// A plug-in that records what the host hands it: left out = 2 x left in,
// right out = right in + 0.25, so each channel's route is visible.
class ProbePlug : public IPlugBase {
 public:
  // The 1024 is the latency the probe starts with; the latency test reads it back from GetLatency
  // before any block has run.
  ProbePlug()
      : IPlugBase(IPlugInstanceInfo{"probe", "probe"}, 1, "1-1 2-2", 1, "Probe", "", "Test", 1, 1,
                  1, 1024, false, false, false, 0) {}
  // Reads the rate and block size at the moment of the reset, so a host that reset first and
  // stored the new format afterward would leave the old figures here.
  void Reset() override {
    ++mResets;
    mResetRate = GetSampleRate();
    mResetBlock = GetBlockSize();
  }
  // Keeps the reset count instead of a flag, which makes the order of the two calls visible; -1
  // means no settle has come.
  void Settle() override { mSettledAfterReset = mResets; }
  // Reads both inputs and writes both outputs whatever the caller's channel count, so for mono the
  // host has to supply a second pointer on each side.
  void ProcessDoubleReplacing(double** in, double** out, int n) override {
    ++mBlocks;
    mLargestBlock = std::max(mLargestBlock, n);
    for (int i = 0; i < n; ++i) {
      mLastRight = in[1][i];
      out[0][i] = 2.0 * in[0][i];
      out[1][i] = in[1][i] + 0.25;
    }
    // A one-shot request, made from inside processing. Unset is -1 because 0 is a latency a test
    // may ask for, and clearing it keeps later blocks from asking again.
    if (mNextLatency >= 0) {
      SetLatency(mNextLatency);
      mNextLatency = -1;
    }
  }
  int mSettledAfterReset = -1;  // the resets counted when the settle came
  int mResets = 0, mBlocks = 0, mLargestBlock = 0, mResetBlock = 0, mNextLatency = -1;
  double mResetRate = 0.0, mLastRight = 0.0;
};

struct Rig {
  PluginHost host{[] { return new ProbePlug; }};
  // The cast holds because the factory above builds nothing but a ProbePlug. The result is
  // dereferenced, so call this only while the host is open.
  ProbePlug& Plug() { return *static_cast<ProbePlug*>(host.Plug()); }
  Rig() { host.Open(); }
};

TEST(RenderPath, EachFormatChangeResets) {
  Rig r;
  // Opening alone causes no reset, so the counts below belong to the setters.
  EXPECT_EQ(r.Plug().mResets, 0);
  r.host.SetSampleRate(96000.0);
  EXPECT_EQ(r.Plug().mResets, 1);
  EXPECT_EQ(r.Plug().mResetRate, 96000.0);
  r.host.SetMaxBlockSize(64);
  EXPECT_EQ(r.Plug().mResets, 2);
  EXPECT_EQ(r.Plug().mResetBlock, 64);
  r.host.SetBypass(true);
  EXPECT_EQ(r.Plug().mResets, 3);
  EXPECT_TRUE(r.Plug().IsHostBypassed());
  r.host.SetSampleRate(-1.0);  // refused: no rate, no reset
  EXPECT_EQ(r.Plug().mResets, 3);
  EXPECT_EQ(r.Plug().GetSampleRate(), 96000.0);
}

// Before a stream the host resets the plug-in and then settles it, each
// once; a host with no plug-in open does nothing.
TEST(RenderPath, SettleResetsThenSettles) {
  Rig r;
  r.host.SetSampleRate(48000.0);
  r.host.Settle();
  // One reset comes from the rate change and one from Settle. A settle that ran before its reset
  // would have recorded 1 on the next line.
  EXPECT_EQ(r.Plug().mResets, 2);
  EXPECT_EQ(r.Plug().mSettledAfterReset, 2);
  EXPECT_EQ(r.Plug().mBlocks, 0) << "no audio runs to settle it";
  r.host.Close();
  r.host.Settle();
  EXPECT_FALSE(r.host.IsOpen()) << "a settle opens no plug-in";
}

TEST(RenderPath, StereoAndMonoRoutes) {
  struct Case {
    int channels;
    float left, right;
    float expectLeft, expectRight;
  };
  // The figures are exact in binary, so plain equality works: 0.5 doubles to 1.0, -0.5 + 0.25
  // gives -0.25, and 0.375 doubles to 0.75.
  const Case cases[] = {
      {2, 0.5f, -0.5f, 1.0f, -0.25f},
      {1, 0.375f, 0.0f, 0.75f, 0.0f},  // the one channel feeds both inputs
  };
  for (const auto& c : cases) {
    Rig r;
    // Outputs start at 9, a value the probe does not produce from these inputs, so an unwritten
    // sample can be told from a written one.
    std::vector<float> l(100, c.left), rr(100, c.right), ol(100, 9.0f), orr(100, 9.0f);
    const float* in[2] = {l.data(), rr.data()};
    float* out[2] = {ol.data(), orr.data()};
    ASSERT_TRUE(r.host.Render(in, out, c.channels, 100));
    EXPECT_EQ(ol[99], c.expectLeft) << c.channels;
    if (c.channels == 2) {
      EXPECT_EQ(orr[99], c.expectRight);
    } else {
      EXPECT_EQ(r.Plug().mLastRight, c.left) << "mono feeds the right input too";
      EXPECT_EQ(orr[0], 9.0f) << "only the first output is written";
    }
  }
  Rig r;
  std::vector<float> buf(4);
  const float* in[2] = {buf.data(), buf.data()};
  float* out[2] = {buf.data(), buf.data()};
  // The arrays hold two pointers, so a count of 3 has to be refused before a third is read.
  EXPECT_FALSE(r.host.Render(in, out, 3, 4));
  EXPECT_EQ(r.Plug().mBlocks, 0);
}

TEST(RenderPath, FloatToDoubleAndBackIsExact) {
  Rig r;
  std::vector<float> l = {0.1f, -0.7f, 1e-30f, 3.5f}, rr(4, 0.0f), ol(4), orr(4);
  const float* in[2] = {l.data(), rr.data()};
  float* out[2] = {ol.data(), orr.data()};
  r.host.Render(in, out, 2, 4);
  // Widening a float and doubling it in double are both exact, and these results fit a float
  // again, so a difference can only come from the route itself.
  for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(ol[i], static_cast<float>(2.0 * double(l[i])));
}

// The 64-bit route hands the plug-in's figures over unrounded, and takes the
// same mono, bypass and splitting paths as the 32-bit one.
TEST(RenderPath, DoubleRouteKeepsEveryBit) {
  // Values that a detour through float would spoil: 1.0 + 1e-12 would become 1.0, and 1e-300 would
  // become zero.
  const std::vector<double> l = {0.1, -0.7, 1.0 + 1e-12, 1e-300}, rr = {1e-13, 0.0, -1.0, 0.5};
  for (int channels : {1, 2}) {
    Rig r;
    // Four frames at a maximum of 3 run as blocks of 3 and 1, so index 3 also checks that the
    // second block starts at the right offset.
    r.host.SetMaxBlockSize(3);
    std::vector<double> ol(4, 9.0), orr(4, 9.0);
    const double* in[2] = {l.data(), rr.data()};
    double* out[2] = {ol.data(), orr.data()};
    ASSERT_TRUE(r.host.Render(in, out, channels, 4));
    EXPECT_EQ(r.Plug().mBlocks, 2) << channels;
    for (size_t i = 0; i < l.size(); ++i) {
      EXPECT_EQ(ol[i], 2.0 * l[i]) << channels << " " << i;
      EXPECT_EQ(orr[i], channels == 2 ? rr[i] + 0.25 : 9.0) << channels << " " << i;
    }
    EXPECT_EQ(r.Plug().mLastRight, channels == 2 ? rr[3] : l[3]) << "mono feeds the right input too";
    // The left output still holds doubled samples from the first render, so equality with the
    // input proves that bypass wrote over them.
    r.host.SetBypass(true);
    ASSERT_TRUE(r.host.Render(in, out, channels, 4));
    EXPECT_EQ(ol, l) << channels;
    EXPECT_FALSE(r.host.Render(in, out, 3, 4));
  }
}

TEST(RenderPath, BypassPassesTheInputWithoutProcessing) {
  Rig r;
  r.host.SetBypass(true);
  std::vector<float> l = {0.1f, -0.2f}, rr = {0.3f, 0.4f}, ol(2), orr(2);
  const float* in[2] = {l.data(), rr.data()};
  float* out[2] = {ol.data(), orr.data()};
  r.host.Render(in, out, 2, 2);
  EXPECT_EQ(ol, l);
  EXPECT_EQ(orr, rr);
  EXPECT_EQ(r.Plug().mBlocks, 0);
  r.host.SetBypass(false);
  r.host.Render(in, out, 2, 2);
  EXPECT_EQ(r.Plug().mBlocks, 1);
}

TEST(RenderPath, LongBlocksAreSplitToTheMaximum) {
  Rig r;
  r.host.SetMaxBlockSize(100);
  std::vector<float> l(1050, 0.25f), rr(1050), ol(1050), orr(1050);
  const float* in[2] = {l.data(), rr.data()};
  float* out[2] = {ol.data(), orr.data()};
  r.host.Render(in, out, 2, 1050);
  // 1050 frames make ten blocks of 100 and one of 50; the last sample, 2 x 0.25, comes from that
  // short block.
  EXPECT_EQ(r.Plug().mBlocks, 11);
  EXPECT_EQ(r.Plug().mLargestBlock, 100);
  EXPECT_EQ(ol[1049], 0.5f);
}

TEST(RenderPath, LatencyChangeIsReportedAfterItsBlock) {
  Rig r;
  std::vector<int> heard;
  r.host.SetLatencyListener([&](int s) { heard.push_back(s); });
  // One buffer serves as input and output of both channels, since only the latency matters here
  // and the samples go unchecked.
  std::vector<float> buf(8);
  const float* in[2] = {buf.data(), buf.data()};
  float* out[2] = {buf.data(), buf.data()};
  EXPECT_EQ(r.host.GetLatency(), 1024);
  r.Plug().mNextLatency = 47;
  r.host.Render(in, out, 2, 8);
  r.host.Render(in, out, 2, 8);  // no change, no second notice
  r.Plug().mNextLatency = 0;
  r.host.Render(in, out, 2, 8);
  // Three renders yield two notices, and the drop to 0 counts as a change like any other.
  EXPECT_EQ(heard, (std::vector<int>{47, 0}));
  EXPECT_EQ(r.host.GetLatency(), 0);
  EXPECT_EQ(r.host.ReportedLatency(), 0);
}

}  // namespace
