// Every whole-state pass (host preset choice, state restore, presets-changed
// notice, A/B recall) applies "Bypass" and "Oversample" again. One that
// leaves them as they were must not touch the running audio; a new factor
// still fades the output in over the switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "plugin/FactoryPresets.h"

namespace {

constexpr int kBlock = 512;

enum class Event { kHostPreset, kStateRestore, kPresetsChanged, kABRecall };

const char* Name(Event e) {
  switch (e) {
    case Event::kHostPreset: return "host preset choice";
    case Event::kStateRestore: return "state restore";
    case Event::kPresetsChanged: return "presets-changed notice";
    case Event::kABRecall: return "A/B recall";
  }
  return "";
}

// Re-applies the setting the instance already has, the way each event does.
void ReapplySameSetting(EngineFixture& e, Event event, int preset) {
  switch (event) {
    case Event::kHostPreset:
      ASSERT_TRUE(e.Host().ChoosePreset(preset));
      break;
    case Event::kStateRestore: {
      HostStateDictionary saved;
      ASSERT_TRUE(e.Host().SaveState(saved));
      ASSERT_TRUE(e.Host().RestoreState(saved));
      break;
    }
    case Event::kPresetsChanged:
      e.Plug().PresetsChangedByHost();
      break;
    case Event::kABRecall:
      // A copied onto B, then B recalled: the same values come back.
      e.Plug().SetParameterFromGUI(kABCopy, 0.0);
      e.Plug().SetParameterFromGUI(kABCompare, 1.0);
      break;
  }
}

// Renders blocks [from, to) of a continuous signal in place of out.
void RenderBlocks(EngineFixture& e, const std::vector<double>& in, std::vector<double>& out,
                  int from, int to) {
  for (int b = from; b < to; ++b) {
    std::vector<double> l(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock), r = l;
    e.Process(l, r);
    std::copy(l.begin(), l.end(), out.begin() + b * kBlock);
  }
}

int PresetIndex(const char* slotName) {
  for (int i = 0; i < kNumFactoryPresets; ++i)
    if (std::string(FactoryPresets()[size_t(i)].slotName) == slotName) return i;
  return -1;
}

const Event kEvents[] = {Event::kHostPreset, Event::kStateRestore, Event::kPresetsChanged,
                         Event::kABRecall};

// A steady sine through an instance that meets the event in the middle and
// through its undisturbed twin: the two outputs stay the same to rounding,
// at every factor (the presets run OFF, 2X, 4X and 8X).
TEST(StateReapplication, TheSameSettingLeavesASteadySignalAlone) {
  const char* presets[] = {"Default", "Master1-FREQ", "Master-Brickwall", "Master2-MS-FREQ"};
  constexpr int kSettled = 30, kAfter = 30;  // blocks: past the first fade, then after the event
  const std::vector<double> sine = Sine(size_t(kBlock) * (kSettled + kAfter), 1000.0, 0.25);
  for (const char* preset : presets) {
    const int index = PresetIndex(preset);
    ASSERT_GE(index, 0) << preset;
    for (Event event : kEvents) {
      SCOPED_TRACE(std::string(preset) + ", " + Name(event));
      EngineFixture e, twin;
      for (EngineFixture* f : {&e, &twin}) ASSERT_TRUE(f->Host().ChoosePreset(index));
      std::vector<double> out(sine.size()), twinOut(sine.size());
      RenderBlocks(e, sine, out, 0, kSettled);
      RenderBlocks(twin, sine, twinOut, 0, kSettled);
      ASSERT_FALSE(e.Plug().mFadeIn);

      ReapplySameSetting(e, event, index);
      EXPECT_FALSE(e.Plug().mFadeIn);
      RenderBlocks(e, sine, out, kSettled, kSettled + kAfter);
      RenderBlocks(twin, sine, twinOut, kSettled, kSettled + kAfter);
      // The crossovers take their (unchanged) designs over again, which may
      // move their states by a rounding step.
      double worst = 0.0;
      for (size_t i = size_t(kSettled) * kBlock; i < out.size(); ++i)
        worst = std::max(worst, std::fabs(out[i] - twinOut[i]));
      EXPECT_LT(worst, 1e-12);
    }
  }
}

// With nothing to reshape the pass does not claim the engine's storage: it
// neither waits for the block that is running nor keeps the next one silent.
// The block is held open here, as the audio thread would hold it.
TEST(StateReapplication, TheSameSettingDoesNotWaitForTheRunningBlock) {
  const int index = PresetIndex("Master2-MS-FREQ");  // 8X, the longest set-up
  ASSERT_GE(index, 0);
  for (Event event : kEvents) {
    SCOPED_TRACE(Name(event));
    EngineFixture e;
    ASSERT_TRUE(e.Host().ChoosePreset(index));
    e.SettleFade();
    ASSERT_TRUE(e.Plug().mEngineGuard.TryEnterBlock());
    auto pass = std::async(std::launch::async, [&] { ReapplySameSetting(e, event, index); });
    const bool finished = pass.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    e.Plug().mEngineGuard.LeaveBlock();
    pass.wait();
    EXPECT_TRUE(finished) << "the pass waited for the block to end";
  }
}

// A new factor, from the host or from an A/B recall, still silences the
// output and brings it back linearly over a quarter of a second (11025
// frames at 44.1 kHz).
TEST(OversampleFade, ANewFactorStillFadesIn) {
  struct Case {
    int from, to;  // "Oversample" indices: 0 OFF, 1 2X, 3 8X
    bool byABRecall;
  };
  const Case cases[] = {{0, 1, false}, {1, 3, false}, {3, 0, false}, {0, 1, true}};
  for (const Case c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) +
                 (c.byABRecall ? " by A/B recall" : " by the host"));
    EngineFixture e;
    std::vector<double> l(kBlock, 0.25), r(kBlock, 0.25);
    if (c.byABRecall) {
      e.Set(kOver, c.to);
      e.Plug().SetParameterFromGUI(kABCopy, 0.0);  // B holds the new factor
      e.Set(kOver, c.from);
    } else {
      e.Set(kOver, c.from);
    }
    e.SettleFade();
    for (int b = 0; b < 20; ++b) e.Process(l, r);  // a steady 0.25 at the old factor
    if (c.byABRecall) {
      e.Plug().SetParameterFromGUI(kABCompare, 1.0);
      ASSERT_EQ(e.Host().GetParameter(kOver), c.to);
    } else {
      e.Set(kOver, c.to);
    }
    ASSERT_TRUE(e.Plug().mFadeIn);
    std::vector<double> fl(12000, 0.25), fr(12000, 0.25);
    e.Process(fl, fr);
    const double steady = fl.back();
    EXPECT_NEAR(steady, 0.25, 0.25 * 0.02);  // the oversampled chain's own gain aside
    // The first frame takes 1/11025 of the chain's output, which a redesign
    // of the running filters may briefly lift above the steady level.
    EXPECT_LE(std::fabs(fl[0]), 2.0 * 0.25 / 11025.0);
    EXPECT_NEAR(fl[5512], steady * 5513.0 / 11025.0, steady * 0.01);
    EXPECT_FALSE(e.Plug().mFadeIn);
  }
}

}  // namespace
