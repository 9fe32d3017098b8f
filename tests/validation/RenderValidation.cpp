/*
 * Renders the plug-in over many settings, block sizes, rates and channel counts, and checks host
 * bypass separately. The first two tests change parameters between blocks and leave the checking
 * of each block to BlockRunner, which fails on a refused render or a sample that is not finite or
 * exceeds the bound. The bypass test calls Render directly, because it compares output with input
 * exactly.
 */
#include <memory>

#include "framework/host/HostEditor.h"
#include "tests/validation/ValidationHost.h"

namespace validation {
namespace {

// Moves one parameter of the whole list (editor and action parameters
// included) to its minimum, maximum or a value between.
void MoveOne(PluginHost& host, std::mt19937& rng) {
  const int id = static_cast<int>(rng() % kNumParams);
  host.SetParameter(id, DrawValue(*host.Plug()->GetParam(id), rng));
}

TEST(Validator, RandomSettingsAtEveryBlockSizeRateAndChannelCount) {
  const int nSettings = Scaled(300);
  constexpr int kSettingsPerInstance = 10;
  std::mt19937 rng(kSeed + 1);
  long blocks = 0, moves = 0, bypassed = 0, editorTicks = 0;
  std::unique_ptr<PluginHost> host;
  for (int s = 0; s < nSettings; ++s) {
    // Ten settings in a row share an instance, so nine of them start from whatever the previous
    // setting left behind. Replacing the host here is possible because the editor, which refers to
    // it, is destroyed at the end of each pass.
    if (s % kSettingsPerInstance == 0) {
      host = std::make_unique<PluginHost>(MakeValidatedPlug);
      ASSERT_TRUE(host->Open());
    }
    const double rate = kSampleRates[s % 5];
    // The rate changes with every setting and the channel count after every five, so ten settings
    // cover all ten pairs. For example, s = 7 gives 48000 Hz and 1 + 1 % 2 = 2 channels.
    const int nChannels = 1 + (s / 5) % 2;
    DrawSetting(*host, rng);
    host->Initialize();
    host->SetMaxBlockSize(s % 3 == 0 ? 512 : kMaxFrames);  // 512: the longest blocks arrive in pieces
    host->SetSampleRate(rate);
    host->Reset();

    std::vector<int> sizes(std::begin(kBlockSizes), std::end(kBlockSizes));
    // Nine sizes in all, with 64, 7 and 512 twice; the shuffle varies which size follows which,
    // the empty block included.
    sizes.insert(sizes.end(), {64, 7, 512});
    std::shuffle(sizes.begin(), sizes.end(), rng);
    std::unique_ptr<HostEditor> editor;
    if (s % 4 == 0) {
      editor = std::make_unique<HostEditor>(*host);
      ASSERT_TRUE(editor->Open());
    }
    BlockRunner runner(*host, static_cast<uint32_t>(s));
    for (size_t b = 0; b < sizes.size(); ++b) {
      std::vector<float> in;
      ASSERT_TRUE(runner.Run(nChannels, sizes[b])) << "setting " << s << ", rate " << rate << ", channels "
                                                    << nChannels << ", block " << b;
      for (int m = 0; m < 3; ++m, ++moves) MoveOne(*host, rng);
      if (rng() % 4 == 0) {
        host->SetBypass(!host->IsBypassed());
        ++bypassed;
      }
      if (editor) {
        editor->Tick(1 + static_cast<int>(rng() % 3));
        ++editorTicks;
        // With nine sizes this closes the editor after block 4. The pointer stays set, so blocks 5
        // to 8 still tick the closed editor.
        if (b == sizes.size() / 2) editor->Close();
      }
    }
    // The random switches may leave bypass on, and the next setting may reuse this instance.
    host->SetBypass(false);
    blocks += runner.blocks;
  }
  Figure("random settings", std::to_string(nSettings) + " settings, " + std::to_string(blocks) +
                                " blocks rendered, " + std::to_string(moves) + " parameter moves, " +
                                std::to_string(bypassed) + " bypass switches, " + std::to_string(editorTicks) +
                                " editor ticks");
}

TEST(Validator, EveryParameterAtItsEndsAndBetweenAtEveryRate) {
  std::mt19937 rng(kSeed + 2);
  long blocks = 0;
  for (double rate : kSampleRates) {
    PluginHost host(MakeValidatedPlug);
    ASSERT_TRUE(host.Open());
    host.Initialize();
    host.SetMaxBlockSize(kMaxFrames);
    host.SetSampleRate(rate);
    BlockRunner runner(host, static_cast<uint32_t>(rate));
    for (int id = 0; id < kNumParams; ++id)
      for (int pick : {0, 1, 2, 0, 3, 1}) {
        host.SetParameter(id, DrawValue(*host.Plug()->GetParam(id), rng, pick));
        ASSERT_TRUE(runner.Run(2, 64)) << "parameter " << id << " at " << host.GetParameter(id) << ", rate " << rate;
      }
    blocks += runner.blocks;
  }
  Figure("parameter sweep", std::to_string(kNumParams) + " parameters x 6 moves x 5 rates, " +
                                std::to_string(blocks) + " blocks rendered");
}

TEST(Validator, HostBypassPassesTheInputThroughUnchanged) {
  PluginHost host(MakeValidatedPlug);
  ASSERT_TRUE(host.Open());
  host.Initialize();
  host.SetMaxBlockSize(512);
  host.SetSampleRate(48000.0);
  std::mt19937 rng(kSeed + 3);
  DrawSetting(host, rng);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].assign(700, 0.0f);
    out[c].assign(700, 0.0f);
  }
  Signal signal(3);
  for (int round = 0; round < 4; ++round) {
    host.SetBypass(true);
    for (int c = 0; c < 2; ++c) signal.Fill(in[c], 700, c);
    const float* ip[2] = {in[0].data(), in[1].data()};
    float* op[2] = {out[0].data(), out[1].data()};
    // 700 frames exceed the maximum block size of 512 set above, so bypass is also checked on a
    // render longer than that maximum.
    ASSERT_TRUE(host.Render(ip, op, 2, 700));
    for (int c = 0; c < 2; ++c) ASSERT_EQ(out[c], in[c]) << "round " << round;
    host.SetBypass(false);
    // Processes once with bypass off, so the next round switches bypass on after real processing;
    // the exact comparison then requires the switch to act from the first sample.
    ASSERT_TRUE(host.Render(ip, op, 2, 700));
  }
}

}  // namespace
}  // namespace validation
