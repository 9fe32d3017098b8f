/*
 * Compares the parameters a host reads from the plug-in with a table written out by hand, then
 * checks what is saved, how host values are limited and what the engine's members start with. Each
 * test gets its own PluginHost, opened and initialised in SetUp before anything is read. A change
 * to a parameter's name, range, default, display or flags needs the same change in its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

namespace {

using Unit = HostParamInfo::Unit;

// What the host should be told about one parameter. Limits and default are in the parameter's own
// unit, not normalized.
struct Row {
  // The index the host uses to ask for the parameter.
  int id;
  const char* name;
  Unit unit;
  // Filled in for Unit::Custom and empty for the other units.
  const char* customUnit;
  double min, max, def;
  // The number of decimals is part of the check: Harmonics shows "1.000" but Clip Shape "1.00".
  const char* display;  // of the default
  // W for writable, M for meta and G for global meta, in that order. "WM" has the first two, and
  // an empty text, as for dB Scale, has none.
  const char* flags;
};

// The whole table as a host sees it after initialisation.
const Row kRows[] = {
    {0, "Input Gain", Unit::Custom, "dB", -22, 22, 0, "0.00", "W"},
    {1, "Output Gain", Unit::Custom, "dB", -22, 22, 0, "0.00", "W"},
    {2, "Threshold-Initial", Unit::Custom, "dB", -44, 0, 0, "0.00", "W"},
    {3, "Threshold-End", Unit::Custom, "dB", -44, 0, 0, "0.00", "W"},
    {4, "Clip Shape", Unit::Generic, "", 0.5, 1, 1, "1.00", "W"},
    {5, "Harmonics", Unit::Generic, "", 0, 1, 1, "1.000", "W"},
    {6, "Attack Time", Unit::Custom, "ms", 1, 3000, 100, "100", "W"},
    {7, "Release Time", Unit::Custom, "ms", 10, 5000, 1000, "1000", "W"},
    {8, "Link", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {9, "Bypass", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {10, "History", Unit::Custom, "sec", 0.1, 20, 10, "10.00", "W"},
    {11, "dB Scale", Unit::Custom, "dB", -60, -1, -24, "-24", ""},
    {12, "Oversample", Unit::Indexed, "", 0, 3, 0, "OFF", "W"},
    {13, "Double", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {14, "Thresh-Calc", Unit::Indexed, "", 0, 2, 2, "Ind", "W"},
    {15, "HPF", Unit::Custom, "Hz", 20, 1000, 20, "20", "WM"},
    {16, "LPF", Unit::Custom, "Hz", 2500, 20000, 20000, "20000", "WM"},
    {17, "Gain Select", Unit::Indexed, "", 0, 2, 1, "SideChain", "W"},
    {18, "Low Solo", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {19, "Mid Solo", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {20, "Hi Solo", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {21, "Low Gain", Unit::Custom, "dB", -24, 24, 0, "0.00", "WM"},
    {22, "Mid Gain", Unit::Custom, "dB", -24, 24, 0, "0.00", "WM"},
    {23, "High Gain", Unit::Custom, "dB", -24, 24, 0, "0.00", "WM"},
    {24, "MS Mode", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {25, "M Gain", Unit::Custom, "dB", -40, 24, 0, "0.0", "W"},
    {26, "S Gain", Unit::Custom, "dB", -40, 24, 0, "0.0", "W"},
    {27, "M Process", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {28, "S Process", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {29, "M Solo", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {30, "S Solo", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {31, "Width", Unit::Generic, "", 0, 300, 100, "100.0", "W"},
    {32, "In Color", Unit::Indexed, "", 1, 255, 80, "80", "W"},
    {33, "Out Color", Unit::Indexed, "", 1, 255, 190, "190", "W"},
    {34, "Clip Color", Unit::Indexed, "", 1, 255, 255, "255", "W"},
    {35, "Thresh Color", Unit::Indexed, "", 1, 255, 0, "0", "W"},
    {36, "In Smooth", Unit::Custom, "ms", 1, 500, 1, "1", "W"},
    {37, "Out Smooth", Unit::Custom, "ms", 1, 500, 1, "1", "W"},
    {38, "Clip Smooth", Unit::Custom, "ms", 1, 750, 1, "1", "W"},
    {39, "In-Show", Unit::Boolean, "", 0, 1, 1, "on", "W"},
    {40, "Thresh-Show", Unit::Boolean, "", 0, 1, 1, "on", "W"},
    {41, "Out-Show", Unit::Boolean, "", 0, 1, 1, "on", "W"},
    {42, "Clip-Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {43, "Mix", Unit::Custom, "%", 0, 100, 100, "100", "W"},
    {44, "Low Process", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {45, "Mid Process", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {46, "High Process", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {47, "Settings Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {48, "Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {49, "Pause", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {50, "Reset", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {51, "F Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {52, "A Show", Unit::Boolean, "", 0, 1, 1, "on", "W"},
    {53, "M Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {54, "E Show", Unit::Boolean, "", 0, 1, 0, "off", "W"},
    {55, "Adv", Unit::Boolean, "", 0, 1, 1, "on", "WM"},
    {56, "MS", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {57, "EQ", Unit::Boolean, "", 0, 1, 0, "off", "WM"},
    {58, "", Unit::Generic, "", 0, 1, 0, "0", "W"},
    {59, "Undo", Unit::Boolean, "", 0, 1, 0, "off", "M"},
    {60, "Redo", Unit::Boolean, "", 0, 1, 0, "off", "M"},
    {61, "AB Copy", Unit::Indexed, "", 0, 1, 0, "0", "M"},
    {62, "AB Compare", Unit::Indexed, "", 0, 1, 0, "0", "G"},
};

class ParameterTable : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test reads parameters
  // from a plug-in that did not open.
  void SetUp() override {
    ASSERT_TRUE(host.Open());
    host.Initialize();
  }
  // Built anew for each test, so a value set in one cannot reach the next.
  PluginHost host{MakePlug};
};

TEST_F(ParameterTable, HostSeesEveryRow) {
  // Both counts are fixed, so neither a parameter without a row nor a row dropped by mistake goes
  // unnoticed.
  ASSERT_EQ(host.NParams(), 63);
  ASSERT_EQ(std::size(kRows), 63u);
  for (const Row& r : kRows) {
    const HostParamInfo p = host.ParameterInfo(r.id);
    SCOPED_TRACE(r.id);
    EXPECT_EQ(p.name, r.name);
    EXPECT_EQ(p.unit, r.unit);
    EXPECT_EQ(p.customUnit, r.customUnit);
    EXPECT_DOUBLE_EQ(p.min, r.min);
    EXPECT_DOUBLE_EQ(p.max, r.max);
    EXPECT_DOUBLE_EQ(p.defaultValue, r.def);
    EXPECT_EQ(p.displayText, r.display);
    // Rebuilt in the letter order of the table, so a mismatch is reported as readable text such as
    // "WM" against "W".
    std::string flags = std::string(p.writable ? "W" : "") + (p.meta ? "M" : "") +
                        (p.globalMeta ? "G" : "");
    EXPECT_EQ(flags, r.flags);
    // Has no letter in the table because it is expected of every row.
    EXPECT_TRUE(p.readable);
  }
}

// Three things must agree: the saved count, the size of the chunk and the list of names. With
// eight bytes for each value, 47 values take 376 bytes.
TEST_F(ParameterTable, SavesFortySevenAndNamesThem) {
  EXPECT_EQ(host.Plug()->SavedParamCount(), 47);
  ByteChunk chunk;
  host.Plug()->SerializeParams(&chunk);
  EXPECT_EQ(chunk.Size(), 47 * 8);
  EXPECT_STREQ(ParamEnumNames[0], "kInGain");
  EXPECT_STREQ(ParamEnumNames[46], "kHighProcess");
  // The list ends with a null entry right after index 46, so code walking the names can stop
  // there.
  EXPECT_EQ(ParamEnumNames[47], nullptr);
}

// A finite value outside the range is accepted and cut to the edge, so 40 dB returns true and
// reads back as 22. NaN and the infinities return false and leave the old value in place.
TEST_F(ParameterTable, HostValuesAreClampedAndNonFiniteOnesRefused) {
  EXPECT_TRUE(host.SetParameter(kInGain, 40.0));
  EXPECT_EQ(host.GetParameter(kInGain), 22.0);
  // Neither an edge of the range nor the default of 0, so a refused value that still changed the
  // parameter would show up.
  EXPECT_TRUE(host.SetParameter(kInGain, -6.0));
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(host.SetParameter(kInGain, bad));
    EXPECT_EQ(host.GetParameter(kInGain), -6.0);
  }
  // Valid ids run from 0 to 62; these are the nearest ones outside at either end.
  EXPECT_FALSE(host.SetParameter(63, 1.0));
  EXPECT_FALSE(host.SetParameter(-1, 1.0));
}

// The default of 0 lies under the minimum of 1 and is kept as it is. The normalized value must
// still stop at 0, where plain linear scaling would give (0 - 1) / 254, about -0.004.
TEST_F(ParameterTable, ThreshColorStartsBelowItsRange) {
  const IParam* p = host.Plug()->GetParam(kThreshColor);
  EXPECT_EQ(p->Value(), 0.0);
  EXPECT_EQ(p->GetNormalized(), 0.0);
}

// Some copies are converted and some are not: 0 dB of input gain becomes the factor 1.0, and 100
// for mix and width becomes 1.0, while the attack stays in milliseconds and the meter floor in dB.
TEST_F(ParameterTable, MemberCopiesHoldTheDefaultsInTheirUnits) {
  // The cast is unchecked and relies on MakePlug creating a Ferromantle.
  auto* f = static_cast<Ferromantle*>(host.Plug());
  EXPECT_EQ(f->mInGain, 1.0);
  EXPECT_EQ(f->mAttackMs, 100.0);
  EXPECT_EQ(f->mMix, 1.0);
  EXPECT_EQ(f->mWidth, 1.0);
  EXPECT_EQ(f->mGainSelect, 1);
  EXPECT_EQ(f->mThreshCalc, 2);
  EXPECT_TRUE(f->mShowIn);
  EXPECT_FALSE(f->mShowClip);
  EXPECT_EQ(f->mMeterFloorDb, -24.0);
}

}  // namespace
