/*
 * Checks that the factory presets say the same thing in each of their forms: the value table, the
 * stored base64 chunk, the menu text and the slot list given to the host. The row number is the
 * key they share. The first tests compare the table, the chunks and the texts with literals; the
 * later ones build the plug-in, apply presets through its menu control or through a host, and
 * compare the parameter values and finally the rendered audio. Row 0 has no stored chunk, so tests
 * that decode chunks start at row 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/host/PluginHost.h"
#include "framework/plug/HostIdentity.h"
#include "plugin/FactoryPresets.h"
#include "plugin/Ferromantle.h"
#include "core/ParamIds.h"
#include "presets/QEX_IPresetControl.h"
#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

// Collects six bits a character and emits a byte as soon as eight are held. "QU" gives 16 and 20,
// so bits is 1044 with 12 held, and 1044 >> 4 is 65, the letter A, with four bits left over. Bits
// that never fill a byte are dropped.
std::vector<uint8_t> DecodeBase64(const std::string& text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int nBits = 0;
  for (char c : text) {
    const size_t v = kAlphabet.find(c);
    // The padding sign is not in the alphabet, so it ends the decoding here, as would a stray
    // character.
    if (v == std::string::npos) break;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    nBits += 6;
    if (nBits >= 8) {
      nBits -= 8;
      // The cast keeps the low eight bits; those of earlier bytes still stand above them.
      out.push_back(static_cast<uint8_t>(bits >> nBits));
    }
  }
  return out;
}

// The argument's type fixes how many bytes are written, which is why callers spell out int32_t{2}:
// a double adds eight bytes, an int32_t four.
template <class T>
void Append(std::vector<uint8_t>& bytes, T v) {
  uint8_t raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);  // the build machines are little-endian, as the chunk is
  bytes.insert(bytes.end(), raw, raw + sizeof v);
}

// The stored chunk's layout, written out field by field.
std::vector<uint8_t> ExpectedChunk(const FactoryPreset& preset) {
  std::vector<uint8_t> bytes;
  Append(bytes, 20301.0);
  Append(bytes, int32_t{2});
  // The ids go out in this order, not sorted. Four pairs of four-byte words take the offset from
  // 12 to 44.
  for (int32_t param : {2, 3, 1, 11}) {
    Append(bytes, param);
    Append(bytes, int32_t{0});
  }
  Append(bytes, int32_t{-8675309});
  Append(bytes, int32_t{-8675309});
  // Parameter id lands at offset 52 + 8 * id, the position that EachMenuTextSetsItsChunksValues
  // reads from. A chunk of 428 bytes leaves (428 - 52) / 8 = 47 values.
  for (int id = 0; id < kNumSavedParams; ++id) Append(bytes, FactoryPresetValue(preset, id));
  return bytes;
}

// The constructor builds the preset button and gives it the factory presets.
std::unique_ptr<Ferromantle> MakeWithPresetControl() {
  auto plug = std::make_unique<Ferromantle>(
      IPlugInstanceInfo{"com.Qex-Audio.audiounit.Ferromantle", "Ferromantle_View"});
  // EXPECT rather than ASSERT, because ASSERT can only return from a void function.
  EXPECT_NE(plug->mPresetControl, nullptr);
  return plug;
}

// Pins the order as well as the spelling, since the other tests pick presets by row number. The
// loop reads one literal for each table row, so a row added to the table needs its name here too.
TEST(FactoryPresets, NamesInTableOrder) {
  const char* const slots[] = {
      "Default", "Bass Grit", "Master-Brickwall", "Drums-Kick", "Drums-Overhead",
      "Drums-Room Reverse Smack", "Vocals", "Master1-FREQ", "Master2-MS-FREQ", "Vocals1-FREQ",
      "Bass Grit1-FREQ", "Drum Mix-FREQ", "Stomp Box (Hard)-FREQ", "Stomp Box (Soft)-FREQ",
      "Stomp Box (Fuzz)-FREQ"};
  for (int i = 0; i < kNumFactoryPresets; ++i) {
    const FactoryPreset& p = FactoryPresets()[static_cast<size_t>(i)];
    EXPECT_STREQ(p.slotName, slots[i]);
    // From row 12 on the menu spells the names without the space before the bracket, and row 14
    // also has spaces around its dash.
    if (i < 12) {
      EXPECT_STREQ(p.menuName, slots[i]);
    }
  }
  EXPECT_STREQ(FactoryPresets()[12].menuName, "Stomp Box(Hard)-FREQ");
  EXPECT_STREQ(FactoryPresets()[13].menuName, "Stomp Box(Soft)-FREQ");
  EXPECT_STREQ(FactoryPresets()[14].menuName, "Stomp Box(Fuzz) - FREQ");
}

TEST(FactoryPresets, StoredChunksMatchTheLayoutByteForByte) {
  EXPECT_EQ(FactoryPresets()[0].chunk, nullptr);
  for (int i = 1; i < kNumFactoryPresets; ++i) {
    const FactoryPreset& p = FactoryPresets()[static_cast<size_t>(i)];
    SCOPED_TRACE(p.slotName);
    // Stops before a std::string is built from a null pointer, which is undefined.
    ASSERT_NE(p.chunk, nullptr);
    const std::string text = p.chunk;
    // 428 bytes are 142 groups of three and two bytes more, so 143 groups of four characters: 572.
    EXPECT_EQ(text.size(), 572u);
    EXPECT_TRUE(text.ends_with("A="));  // 428 bytes leave one padding character
    const std::vector<uint8_t> bytes = DecodeBase64(text);
    // The slices below reach to offset 52, so a short chunk must stop the test here.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kFactoryChunkSize));
    EXPECT_EQ(bytes, ExpectedChunk(p));
    // Fixed bytes: the version 20301.0, the word, the end marks.
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 12);
    // Literal bytes check the byte order itself, which ExpectedChunk takes from the machine.
    // 20301.0 is 0x40d3d34000000000, stored low byte first.
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 0, 0x40, 0xd3, 0xd3, 0x40, 2, 0, 0, 0}));
    const std::vector<uint8_t> end(bytes.begin() + 44, bytes.begin() + 52);
    // -8675309 is 0xff7ba013, written twice from offset 44.
    EXPECT_EQ(end, (std::vector<uint8_t>{0x13, 0xa0, 0x7b, 0xff, 0x13, 0xa0, 0x7b, 0xff}));
  }
}

// ExpectedChunk takes its values from the same table, so a wrong number present in both table and
// chunk would pass there. These literals catch it for a sample of rows.
TEST(FactoryPresets, ValueRowsHoldTheTunedSettings) {
  struct Case {
    int row, id;
    double value;
  };
  const Case cases[] = {
      {0, kInGain, 0.0},           {0, kThreshColor, 1.0},      {0, kThreshLink, 2.0},
      {1, kThreshStart, -7.660969}, {1, kReleaseTime, 1500.0},  {2, kLink, 1.0},
      {2, kOver, 2.0},             {8, kGainSelect, 2.0},       {8, kHighGain, 0.521739},
      {9, kFilterHigh, 5709.066028}, {9, kThreshLink, 0.0},     {13, kFilterLow, 206.925727},
      {14, kMidGain, 12.0},        {14, kHighProcess, 0.0},     {14, kThreshColor, 1.0},
      {14, kMix, 100.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FactoryPresetValue(FactoryPresets()[static_cast<size_t>(c.row)], c.id), c.value)
        << c.row << " " << ParamEnumNames[c.id];
}

TEST(FactoryPresets, DefaultTextIsExact) {
  // The number of decimals is part of the text: five for kOutGain, one for the thresholds, six for
  // kInGain, and words for the switches.
  const std::string expected =
      "Ferromantle_MakePresetFromNamedParams(,47, kInGain, 0.000000, kOutGain, 0.00000, "
      "kThreshStart, 0.0, kThreshStop, 0.0, kClipShape, 1.0, kHarm, 1.0, kThreshTime, 100.000000, "
      "kReleaseTime, 1000.000000, kLink, false, kBypass, false, kFadeHorzHx, 10.000000, "
      "kMeterScale, -24.000000, kOver, 0, kDouble, false, kThreshLink, 2, kFilterLow, 20.000000, "
      "kFilterHigh, 20000.000000, kGainSelect, 1, kLowSolo, false, kMidSolo, false, kHiSolo, false, "
      "kLowGain, 0.000000, kMidGain, 0.000000, kHighGain, 0.000000, kmsMode, false, kMGain, "
      "0.000000, kSGain, 0.000000, kMProc, false, kSProc, false, kMsolo, false, kSsolo, false, "
      "kStereoWidth, 100.000000, kInColor, 80, kOutColor, 190, kClipColor, 255, kThreshColor, 1, "
      "kInSmooth, 1.000000, kOutSmooth, 1.000000, kClipSmooth, 1.000000, kInBypass, true, "
      "kThreshBypass, true, kOutBypass, true, kClipBypass, false, kMix, 100.000000, kLowProcess, "
      "false, kMidProcess, false, kHighProcess, false);";
  EXPECT_EQ(MakeFactoryPresetText(0), expected);
}

TEST(FactoryPresets, OtherTextsCarrySixDecimalsAndWholeNumbers) {
  struct Case {
    int row;
    const char* piece;
  };
  // Most pieces run from separator to separator, so that a number cannot match as the start of a
  // longer one.
  const Case cases[] = {
      {1, "(,47, kInGain, 0.000000, kOutGain, 2.500000, kThreshStart, -7.660969, "},
      {2, ", kLink, true, "},
      {2, ", kOver, 2, kDouble, true, "},
      {8, ", kGainSelect, 2, "},
      {8, ", kHighGain, 0.521739, kmsMode, true, kMGain, 3.666667, "},
      {9, ", kThreshLink, 0, "},
      {13, ", kFilterLow, 206.925727, kFilterHigh, 3383.306279, "},
      {14, ", kThreshColor, 1, "},
      {14, ", kLowProcess, true, kMidProcess, true, kHighProcess, false);"},
  };
  for (const Case& c : cases) {
    const std::string text = MakeFactoryPresetText(c.row);
    EXPECT_NE(text.find(c.piece), std::string::npos) << c.row << ": " << c.piece;
    EXPECT_FALSE(text.ends_with("\n"));
  }
}

TEST(FactoryPresets, MenuGetsAllFifteenInEveryHost) {
  for (const char* host : {"com.apple.logic10", "com.twistedwave.twistedwave"}) {
    SCOPED_TRACE(host);
    // Set before the plug-in is built, because the constructor fills the menu.
    SetHostApplicationId(host);
    auto plug = MakeWithPresetControl();
    const auto& list = plug->mPresetControl->FactoryPresets();
    ASSERT_EQ(list.size(), 15u);
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(list[static_cast<size_t>(i)].index, i);
      // The menu shows menuName, while the host's list shows slotName; they differ in rows 12 to
      // 14.
      EXPECT_EQ(list[static_cast<size_t>(i)].name, FactoryPresets()[static_cast<size_t>(i)].menuName);
      EXPECT_EQ(list[static_cast<size_t>(i)].text, MakeFactoryPresetText(i));
    }
  }
  // The id is not held by the plug-in, so it is cleared for the tests that run later in this
  // process.
  SetHostApplicationId("");
}

// A host that sets a decimal-comma locale before it opens the plug-in gets the
// menu texts of the C locale, byte for byte.
TEST(FactoryPresets, MenuTextsIgnoreADecimalCommaLocale) {
  // Taken before the locale changes, so that these are the reference texts.
  std::vector<std::string> cTexts;
  for (int i = 0; i < kNumFactoryPresets; ++i) cTexts.push_back(MakeFactoryPresetText(i));
  DecimalCommaLocale german;
  // Without an active comma locale the comparison would pass and prove nothing.
  ASSERT_TRUE(german.Active());
  auto plug = MakeWithPresetControl();
  const auto& list = plug->mPresetControl->FactoryPresets();
  ASSERT_EQ(list.size(), cTexts.size());
  for (size_t i = 0; i < cTexts.size(); ++i) EXPECT_EQ(list[i].text, cTexts[i]) << list[i].name;
}

// Every menu text sets what its stored chunk holds, to the texts' six decimals.
TEST(FactoryPresets, EachMenuTextSetsItsChunksValues) {
  // One instance takes all the rows in turn, so a value that a text failed to set would show up as
  // a leftover of the row before.
  auto plug = MakeWithPresetControl();
  QEX_IPresetControl* menu = plug->mPresetControl;
  for (int i = 1; i < kNumFactoryPresets; ++i) {
    const auto& entry = menu->FactoryPresets()[static_cast<size_t>(i)];
    SCOPED_TRACE(entry.name);
    ASSERT_TRUE(menu->ApplyTextPreset(entry.text, entry.name));
    const std::vector<uint8_t> chunk = DecodeBase64(FactoryPresets()[static_cast<size_t>(i)].chunk);
    for (int id = 0; id < kNumSavedParams; ++id) {
      double stored;
      // Copied out rather than read through a cast pointer, as offset 52 is not a multiple of
      // eight.
      std::memcpy(&stored, chunk.data() + 52 + 8 * id, sizeof stored);
      // Rounding to six decimals moves a value by at most 0.0000005, which leaves room for the
      // conversion on the way in.
      EXPECT_NEAR(plug->GetParam(id)->Value(), stored, 1e-6) << ParamEnumNames[id];
    }
  }
}

// TwistedWave is given no slots at all, although the plug-in's own menu keeps all fifteen there.
TEST(FactoryPresets, HostListsTheFifteenSlotsInOrderExceptInTwistedWave) {
  struct Case {
    const char* bundleId;
    size_t count;
  };
  for (const Case c : {Case{"com.apple.logic10", 15}, Case{"com.twistedwave.twistedwave", 0}}) {
    SCOPED_TRACE(c.bundleId);
    PluginHost host(MakePlug, c.bundleId);
    ASSERT_TRUE(host.Open());
    host.Initialize();
    const std::vector<std::string> names = host.ListPresets();
    ASSERT_EQ(names.size(), c.count);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], FactoryPresets()[i].slotName);
  }
}

// A host opened, initialised and running at 44.1 kHz.
struct OpenHost {
  OpenHost() : host(MakePlug, "com.apple.logic10") {
    host.Open();
    host.Initialize();
    host.SetSampleRate(44100.0);
    // RenderBurst sends blocks of exactly this size.
    host.SetMaxBlockSize(512);
  }
  Ferromantle& Plug() { return *static_cast<Ferromantle*>(host.Plug()); }
  // Returns void because ASSERT needs it; a failure leaves this helper only, and the calling test
  // goes on.
  void ApplyMenuText(int row) {
    const PresetEntry& entry = Plug().mPresetControl->FactoryPresets()[static_cast<size_t>(row)];
    ASSERT_TRUE(Plug().mPresetControl->ApplyTextPreset(entry.text, entry.name));
  }
  // Stereo blocks of 512 through the host: silence until an oversampling
  // change has faded in, then a burst of noise that clips at every setting.
  std::vector<float> RenderBurst() {
    std::vector<float> l(512), r(512), out;
    // The same buffers serve as input and output, so each block is overwritten by its result and
    // must be filled anew.
    float* io[2] = {l.data(), r.data()};
    // The guard ends the wait after 1000 blocks, about 11.6 s of audio, if the fade never
    // finishes.
    for (int guard = 0; Plug().mFadeIn && guard < 1000; ++guard) {
      std::fill(l.begin(), l.end(), 0.0f);
      std::fill(r.begin(), r.end(), 0.0f);
      host.Render(io, io, 2, 512);
    }
    // A fixed seed gives both hosts the same noise, without which their outputs could not be
    // compared.
    unsigned seed = 12345u;
    for (int block = 0; block < 16; ++block) {
      for (size_t i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Divided by 2^24 they give 0 to 1, then -1.6 to
        // 1.6; a value of 2^23 gives 0.
        l[i] = 1.6f * (float(seed >> 8) / float(1u << 24) * 2.0f - 1.0f);
        // The right channel is related to the left but not equal to it, and the sine's phase runs
        // on across blocks.
        r[i] = 0.7f * l[i] + 0.3f * std::sin(0.05f * float(block * 512 + int(i)));
      }
      host.Render(io, io, 2, 512);
      out.insert(out.end(), l.begin(), l.end());
      out.insert(out.end(), r.begin(), r.end());
    }
    return out;
  }
  PluginHost host;
};

// Each slot the host restores sets what its menu text sets, to six decimals,
// and leaves the engine in the same state (bands, thresholds, oversampling):
// each factory text preset and its host preset sound the same.
TEST(FactoryPresets, EachHostSlotAndItsMenuTextSetTheSameValuesAndSound) {
  for (int i = 0; i < kNumFactoryPresets; ++i) {
    SCOPED_TRACE(FactoryPresets()[static_cast<size_t>(i)].slotName);
    // New hosts for each row, so that nothing of the preset before can hide a difference.
    OpenHost byHost, byMenu;
    ASSERT_TRUE(byHost.host.ChoosePreset(i));
    byMenu.ApplyMenuText(i);
    for (int id = 0; id < kNumSavedParams; ++id)
      EXPECT_NEAR(byHost.host.GetParameter(id), byMenu.host.GetParameter(id), 1e-6) << ParamEnumNames[id];
    EXPECT_EQ(bool(byHost.Plug().mHasLowBand), bool(byMenu.Plug().mHasLowBand));
    EXPECT_EQ(bool(byHost.Plug().mHasHighBand), bool(byMenu.Plug().mHasHighBand));
    const std::vector<float> a = byHost.RenderBurst(), b = byMenu.RenderBurst();
    ASSERT_EQ(a.size(), b.size());
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) worst = std::max(worst, double(std::fabs(a[k] - b[k])));
    // The texts are rounded to six decimals, so the two outputs may differ slightly, but not by
    // more than this in any sample.
    EXPECT_LT(worst, 1e-4);
  }
}

}  // namespace
