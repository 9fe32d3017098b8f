/*
 * Pins down how an IParam is set up, converts between real and normalised values, and turns a
 * value into the text a host shows. An Init call fixes type, range, step and shape; the step then
 * decides the printed decimals and the rounding of integers, and the shape bends the normalised
 * scale. Most tests build a fresh parameter and compare exact results, and one runs under a
 * decimal-comma locale to prove the text does not depend on it.
 */
#include "framework/plug/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

// The negative minimum switches on the sign flip above the maximum, and the shape of 0.5 makes the
// normalised curve a square.
IParam Threshold() {
  IParam p;
  p.InitDouble("Threshold-Initial", 0.0, -44.0, 0.0, 0.01, "dB", "", 0.5);
  return p;
}

TEST(IParamInit, ConstructedStateIsUntypedUnitRange) {
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetShape(), 1.0);
  EXPECT_TRUE(p.mHostWritable);
  EXPECT_FALSE(p.mIsMeta || p.mIsGlobalMeta || p.mNegateDisplay);
  EXPECT_EQ(p.NDisplayTexts(), 0);
}

TEST(IParamInit, PrecisionFollowsTheStep) {
  struct Case { double step; int precision; };
  // Precision is the number of decimals needed to write the step exactly: 0.25 needs two, 0.005
  // three. It stops at 6, so a step of 1e-7 does not get its seventh.
  for (const Case c : {Case{0.01, 2}, {0.005, 3}, {0.25, 2}, {0.1, 1}, {1.0, 0}, {0.0000001, 6}}) {
    IParam p;
    p.InitDouble("x", 0.0, 0.0, 10.0, c.step);
    EXPECT_EQ(p.GetPrecision(), c.precision) << c.step;
  }
}

TEST(IParamInit, DefaultIsStoredUnclampedAndMaxWidened) {
  IParam color;
  color.InitInt("Thresh Color", 0, 1, 255);
  EXPECT_EQ(color.Value(), 0.0);  // below its minimum, as given
  EXPECT_EQ(color.GetNormalized(), 0.0);
  // A round trip through the normalised scale therefore moves the value from 0 to the minimum, 1.
  EXPECT_EQ(color.GetNonNormalized(color.GetNormalized()), 1.0);

  IParam narrow;
  narrow.InitInt("n", 0, 5, 5);
  // A maximum not above the minimum becomes minimum plus step: 5 + 1 here, and 2.0 + 0.5 for the
  // double below.
  EXPECT_EQ(narrow.GetMax(), 6.0);
  IParam d;
  d.InitDouble("d", 0.0, 2.0, 1.0, 0.5);
  EXPECT_EQ(d.GetMax(), 2.5);
}

TEST(IParamInit, AlreadySetTypeIsKeptAndZeroShapeIgnored) {
  IParam p;
  p.InitBool("b", true);
  // The second Init still sets the rest, but a shape of 0 cannot be used because the conversion
  // divides by it.
  p.InitDouble("d", 0.5, 0.0, 1.0, 0.1, "", "", 0.0);
  EXPECT_EQ(p.Type(), IParam::kTypeBool);
  EXPECT_EQ(p.GetShape(), 1.0);
}

TEST(IParamNormalise, NegativeMinimumNegatesValuesAboveMax) {
  IParam p = Threshold();
  EXPECT_DOUBLE_EQ(p.GetNormalized(3.0), p.GetNormalized(-3.0));
  // 3 dB turns into -3 dB, which gives (41/44)^2, about 0.868. Plain limiting to the maximum would
  // have given 1, the same as 0 dB.
  EXPECT_NE(p.GetNormalized(3.0), p.GetNormalized(0.0));
  // Without a negative minimum a value above max is simply limited.
  IParam mix;
  mix.InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  EXPECT_EQ(mix.GetNormalized(130.0), 1.0);
  // An untyped parameter never negates.
  IParam none;
  none.SetMin(-1.0);
  // Had it been negated, 3 would have become -3 and landed at the bottom of the range instead of
  // the top.
  EXPECT_EQ(none.GetNormalized(3.0), 1.0);
}

TEST(IParamNormalise, ShapeBendsBothDirections) {
  IParam p = Threshold();
  // n = ((v - min) / range)^(1/shape): -11 dB sits at 0.75^2.
  EXPECT_NEAR(p.GetNormalized(-11.0), 0.5625, 1e-12);
  // The way back takes the square root: 0.75 of the 44 dB range above -44 is -11.
  EXPECT_NEAR(p.GetNonNormalized(0.5625), -11.0, 1e-12);
}

TEST(IParamNormalise, RoundsToStepExceptDoubles) {
  IParam hist;
  hist.InitDouble("History", 10.0, 0.1, 20.0, 0.25, "sec", "", 1.75);
  const double n = hist.GetNormalized(10.3);
  EXPECT_NEAR(hist.GetNonNormalized(n), 10.3, 1e-9);  // doubles are never rounded

  IParam over;
  over.InitInt("Oversample", 0, 0, 3);
  // Integers go to the nearest step: 0.49 * 3 = 1.47 gives 1, and 0.51 * 3 = 1.53 gives 2.
  EXPECT_EQ(over.GetNonNormalized(0.49), 1.0);
  EXPECT_EQ(over.GetNonNormalized(0.51), 2.0);
  EXPECT_EQ(over.GetNonNormalized(1.0), 3.0);
}

TEST(IParamDisplay, TextsLabelsAndNumbers) {
  IParam over;
  over.InitInt("Oversample", 0, 0, 3);
  const char* texts[] = {"OFF", "2X", "4X", "8X"};
  for (int i = 0; i < 4; ++i) over.SetDisplayText(i, texts[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(over.GetDisplayForHost(static_cast<double>(i)), texts[i]);
  EXPECT_STREQ(over.GetLabelForHost(), "");

  IParam mix;
  mix.InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  EXPECT_EQ(mix.GetDisplayForHost(), "100");
  EXPECT_EQ(mix.GetDisplayForHost(42.7), "42");  // "%d" truncates
  EXPECT_STREQ(mix.GetLabelForHost(), "%");

  IParam width;
  width.InitDouble("Width", 100.0, 0.0, 300.0, 0.1);
  // The step of 0.1 asks for one decimal, while the step of 1 above prints a whole number.
  EXPECT_EQ(width.GetDisplayForHost(), "100.0");

  IParam link;
  link.InitBool("Link", false);
  EXPECT_EQ(link.GetDisplayForHost(), "off");
  EXPECT_EQ(link.GetDisplayForHost(1.0), "on");
  // In this two-argument form false asks for the bare number instead of the display text; in the
  // form with an output string the flag marks the value as normalised.
  EXPECT_EQ(link.GetDisplayForHost(1.0, false), "1");
}

// What a host shows for a parameter, and what a text entry starts from.
TEST(IParamDisplay, NumbersKeepThePointUnderADecimalCommaLocale) {
  DecimalCommaLocale german;
  ASSERT_TRUE(german.Active());
  IParam threshold;
  threshold.InitDouble("Threshold-Initial", -7.660969, -44.0, 0.0, 0.01, "dB");
  EXPECT_EQ(threshold.GetDisplayForHost(), "-7.66");
  threshold.mNegateDisplay = true;
  // Only the shown sign changes, and the two decimals still come from the step of 0.01.
  EXPECT_EQ(threshold.GetDisplayForHost(-0.5), "0.50");
  IParam width;
  width.InitDouble("Width", 100.0, 0.0, 300.0, 0.1);
  // 12.25 is an exact tie in binary, and it goes to the even digit as printf does.
  EXPECT_EQ(width.GetDisplayForHost(12.25), "12.2");
}

// A host may ask for the text of any number: one outside the range reads
// as the nearest end, a NaN as the default, and a default that lies below
// the minimum still reads as itself.
TEST(IParamDisplay, ValuesOutsideTheRangeReadAsItsEnds) {
  IParam over;
  over.InitInt("Oversample", 0, 0, 3);
  const char* texts[] = {"OFF", "2X", "4X", "8X"};
  for (int i = 0; i < 4; ++i) over.SetDisplayText(i, texts[i]);
  IParam mix;
  mix.InitDouble("Mix", 50.0, 0.0, 100.0, 1.0, "%");
  IParam width;
  width.InitDouble("Width", 100.0, 0.0, 300.0, 0.1);
  IParam threshColor;
  threshColor.InitInt("Thresh Color", 1, 1, 255);
  // With the default below the minimum of 1, the low end of what can be shown moves down to it:
  // -1e12 reads "0", not "1".
  threshColor.SetDefault(0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const IParam* p;
    double value;
    bool normalized;
    const char* text;
  };
  // 2147483648 is one more than a 32-bit int can hold, so the value has to be limited before it is
  // converted for "%d". Likewise a NaN must be caught first, since no comparison with the range
  // ends would stop it.
  const Case cases[] = {
      {&over, 1e300, false, "8X"},        {&over, -3e9, false, "OFF"},
      {&over, nan, false, "OFF"},         {&over, nan, true, "OFF"},
      {&mix, 1e300, false, "100"},        {&mix, -1e300, false, "0"},
      {&mix, 2147483648.0, false, "100"}, {&mix, inf, false, "100"},
      {&mix, -inf, false, "0"},           {&mix, nan, false, "50"},
      {&mix, nan, true, "50"},            {&mix, 7.0, true, "100"},
      {&width, 1e300, false, "300.0"},    {&width, nan, false, "100.0"},
      {&threshColor, 0.0, false, "0"},    {&threshColor, -1e12, false, "0"},
      {&threshColor, 1e12, false, "255"}, {&threshColor, nan, false, "0"},
  };
  for (const Case& c : cases) {
    std::string text;
    c.p->GetDisplayForHost(c.value, c.normalized, text);
    EXPECT_EQ(text, c.text) << c.p->GetName() << " " << c.value << (c.normalized ? " normalised" : "");
  }
}

TEST(IParamValue, SetClampsAndDbToAmpUsesTheParameterConstant) {
  IParam gain;
  gain.InitDouble("Input Gain", 0.0, -22.0, 22.0, 0.01, "dB");
  gain.Set(30.0);
  EXPECT_EQ(gain.Value(), 22.0);
  gain.Set(-6.0);
  // The comparison is exact, so changing the digits of the constant can break it.
  EXPECT_EQ(gain.DBToAmp(), std::exp(-6.0 * 0.1151292546497));
}

TEST(IParamText, NamesAreCutTo31Characters) {
  IParam p;
  p.InitBool("a name that is much longer than thirty-one characters", false);
  EXPECT_EQ(p.GetName().size(), 31u);
}

}  // namespace
