#include <filesystem>
#include <functional>
#include <unistd.h>

#include "presets/PresetText.h"
#include "tests/validation/ValidationHost.h"

namespace validation {
namespace {

// The same input rendered in both instances from a reset, sample for sample.
void ExpectSameOutput(PluginHost& a, PluginHost& b, double rate, const char* carrier) {
  for (PluginHost* h : {&a, &b}) {
    h->SetMaxBlockSize(512);
    h->SetSampleRate(rate);
  }
  BlockRunner ra(a, 77), rb(b, 77);
  for (int block = 0; block < 12; ++block) {
    ASSERT_TRUE(ra.Run(2, 512));
    ASSERT_TRUE(rb.Run(2, 512));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 512; ++i)
        ASSERT_EQ(ra.Out(c)[static_cast<size_t>(i)], rb.Out(c)[static_cast<size_t>(i)])
            << carrier << ": block " << block << ", channel " << c << ", sample " << i;
  }
}

void ExpectSameSnapshot(const Snapshot& want, const Snapshot& got, const char* carrier, double tolerance) {
  for (int id = 0; id < kNumSavedParams; ++id) {
    const size_t i = static_cast<size_t>(id);
    if (tolerance == 0.0)
      EXPECT_EQ(got.values[i], want.values[i]) << carrier << ": " << ParamEnumNames[id];
    else
      EXPECT_NEAR(got.values[i], want.values[i], tolerance) << carrier << ": " << ParamEnumNames[id];
  }
  if (tolerance == 0.0) {
    EXPECT_EQ(got.ranges, want.ranges) << carrier;
    EXPECT_EQ(got.sets, want.sets) << carrier;
  }
}

struct Carrier {
  const char* name;
  // Carries the setting of `from` into `to`; false when refused.
  std::function<bool(PluginHost& from, PluginHost& to, const std::string& folder)> carry;
  bool exact;       // values to the bit, ranges and sets; else values to six decimals
  bool sameOutput;  // renders as an instance given the setting directly
};

const Carrier kCarriers[] = {
    {"state", [](PluginHost& from, PluginHost& to, const std::string&) {
       HostStateDictionary dict;
       return from.SaveState(dict) && to.RestoreState(dict);
     }, true, true},
    {"program file", [](PluginHost& from, PluginHost& to, const std::string& folder) {
       const std::string path = folder + "/setting.fxp";
       return from.Plug()->SaveProgramAsFXP(path.c_str()) && to.Plug()->LoadProgramFromFXP(path.c_str());
     }, true, true},
    {"bank file", [](PluginHost& from, PluginHost& to, const std::string& folder) {
       // The host stores the setting in the current program before saving the bank.
       from.Plug()->ModifyCurrentPreset();
       const std::string path = folder + "/setting.fxb";
       return from.Plug()->SaveBankAsFXB(path.c_str()) && to.Plug()->LoadBankFromFXB(path.c_str());
     }, true, false},  // every slot is applied in turn, and the threshold glide keeps what they left
    {"text preset", [](PluginHost& from, PluginHost& to, const std::string&) {
       const std::string text = MakePresetText(from.Plug(), ParamEnumNames, "Validator");
       QEX_IPresetControl* control = PlugOf(to).mPresetControl;
       return control && control->ApplyTextPreset(text, "Validator");
     }, false, false},
};

TEST(Validator, StateRoundTripsThroughEveryCarrier) {
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("ferro_validator_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  const int nSettings = Scaled(40);
  std::mt19937 rng(kSeed + 4);
  long trips = 0;
  for (int s = 0; s < nSettings; ++s) {
    const double rate = kSampleRates[s % 5];
    // The setting is drawn the same way into every instance that needs it.
    const uint32_t settingSeed = rng();
    auto openWithSetting = [&](PluginHost& host) {
      ASSERT_TRUE(host.Open());
      host.Initialize();
      host.SetMaxBlockSize(512);
      host.SetSampleRate(rate);
      std::mt19937 settingRng(settingSeed);
      DrawSetting(host, settingRng);
    };
    // The instance saved from has run audio; the threshold glide and the
    // followers keep running through a reset, so the restored instance is
    // compared with one that was given the same setting and ran nothing.
    PluginHost a(MakeValidatedPlug);
    openWithSetting(a);
    BlockRunner warmup(a, static_cast<uint32_t>(s));
    ASSERT_TRUE(warmup.Run(2, 4096));
    const Snapshot want = Snap(a);
    for (const Carrier& carrier : kCarriers) {
      PluginHost b(MakeValidatedPlug);
      ASSERT_TRUE(b.Open());
      b.Initialize();
      ASSERT_TRUE(carrier.carry(a, b, folder)) << carrier.name << ", setting " << s;
      ExpectSameSnapshot(want, Snap(b), carrier.name, carrier.exact ? 0.0 : 1e-6);
      if (carrier.sameOutput) {
        PluginHost reference(MakeValidatedPlug);
        openWithSetting(reference);
        ExpectSameOutput(reference, b, rate, carrier.name);
      }
      ++trips;
      if (::testing::Test::HasFailure()) {
        std::filesystem::remove_all(folder);
        FAIL() << "setting " << s;
      }
    }
  }
  std::filesystem::remove_all(folder);
  Figure("state round trips", std::to_string(trips) + " (" + std::to_string(nSettings) +
                                  " settings through state, program file, bank file and text preset)");
}

}  // namespace
}  // namespace validation
