/*
 * Changes presets, parameters and the editor on the test thread while a second thread renders the
 * same instance without pause. The two threads coordinate through atomic counters and flags: the
 * test makes a change, waits for more blocks to finish, then checks for a failure. Audio is
 * stopped before the final block count is reported.
 */
#include <atomic>
#include <thread>

#include "framework/host/HostEditor.h"
#include "tests/validation/ValidationHost.h"

namespace validation {
namespace {

// Renders blocks on a thread of its own, as a host's audio thread does,
// until stopped; every block is checked.
class AudioThread {
 public:
  // The thread starts in the body, after the members it uses are initialised. The host is held by
  // reference and must outlive this object, so the tests declare it first.
  explicit AudioThread(PluginHost& host) : mRunner(host, 11) {
    mThread = std::thread([this] {
      while (!mStop.load()) {
        // A failed block is still counted and does not end the loop; only mStop does.
        if (!mRunner.Run(2, 256)) mFailed = true;
        mBlocks.fetch_add(1);
      }
    });
  }
  // Joins even when an ASSERT leaves the test early; destroying a std::thread that is still
  // joinable would terminate the program.
  ~AudioThread() { Stop(); }
  void Stop() {
    mStop = true;
    // The joinable check allows a second call, as when the destructor follows an explicit Stop.
    if (mThread.joinable()) mThread.join();
  }
  // Waits until n more blocks were rendered.
  void WaitBlocks(long n) {
    // A block already under way counts towards n, so waiting for 4 guarantees only that three
    // start after the call. A failure also ends the wait.
    const long until = mBlocks.load() + n;
    while (mBlocks.load() < until && !mFailed.load()) std::this_thread::yield();
  }
  long Blocks() const { return mBlocks.load(); }
  bool Failed() const { return mFailed.load(); }

 private:
  // Used by the audio thread alone once it runs; the test thread reads the atomics below instead
  // of the runner's own plain counter.
  BlockRunner mRunner;
  std::atomic<bool> mStop{false}, mFailed{false};
  std::atomic<long> mBlocks{0};
  std::thread mThread;
};

void OpenAt(PluginHost& host, double rate) {
  ASSERT_TRUE(host.Open());
  host.Initialize();
  host.SetMaxBlockSize(256);
  host.SetSampleRate(rate);
}

TEST(Validator, EveryFactoryPresetChosenWhileAudioRuns) {
  // quiet receives the same presets in the same order but never renders, so a difference between
  // the snapshots points to the running audio.
  PluginHost host(MakeValidatedPlug), quiet(MakeValidatedPlug);
  OpenAt(host, 48000.0);
  OpenAt(quiet, 48000.0);
  const auto presets = host.ListPresets();
  ASSERT_FALSE(presets.empty());
  AudioThread audio(host);
  const int rounds = Scaled(3);
  for (int round = 0; round < rounds; ++round)
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
      ASSERT_TRUE(host.ChoosePreset(i)) << presets[static_cast<size_t>(i)];
      ASSERT_TRUE(quiet.ChoosePreset(i));
      audio.WaitBlocks(4);
      const Snapshot got = Snap(host), want = Snap(quiet);
      EXPECT_EQ(got.values, want.values) << presets[static_cast<size_t>(i)];
      EXPECT_EQ(got.sets, want.sets) << presets[static_cast<size_t>(i)];
      ASSERT_FALSE(audio.Failed());
    }
  audio.Stop();
  Figure("factory presets", std::to_string(rounds) + " x " + std::to_string(presets.size()) +
                                " chosen while " + std::to_string(audio.Blocks()) + " blocks rendered");
}

TEST(Validator, EditorOpenedTickedAndClosedWhileAudioRuns) {
  PluginHost host(MakeValidatedPlug);
  OpenAt(host, 96000.0);
  std::mt19937 rng(kSeed + 5);
  AudioThread audio(host);
  const int rounds = Scaled(20);
  for (int round = 0; round < rounds; ++round) {
    HostEditor editor(host);
    ASSERT_TRUE(editor.Open());
    for (int t = 0; t < 4; ++t) {
      const int id = static_cast<int>(rng() % kNumSavedParams);
      host.SetParameter(id, DrawValue(*host.Plug()->GetParam(id), rng));
      editor.Tick(2);
      audio.WaitBlocks(1);
    }
    editor.Close();
    ASSERT_FALSE(audio.Failed());
  }
  audio.Stop();
  Figure("editor while rendering", std::to_string(rounds) + " opened, ticked and closed while " +
                                       std::to_string(audio.Blocks()) + " blocks rendered");
}

}  // namespace
}  // namespace validation
