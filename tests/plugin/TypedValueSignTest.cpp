#include <gtest/gtest.h>

#include <ostream>

#include "tests/plugin/LayoutEditor.h"

namespace {

// The range knobs in the order the plug-in lists them, and their sets.
enum { kStartKnob = 0, kStopKnob = 1, kOutGainKnob = 2, kScaleKnob = 3 };
constexpr int kFullSet = 0, kNarrowSet = 1;

struct TypedCase {
  const char* name;
  int param;
  int set;  // the range set shown; kFullSet on knobs without sets
  const char* typed;
  double applied;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name << (c.set == kNarrowSet ? " (narrow set)" : "") << " \"" << c.typed << "\"";
}

class TypedValue : public ::testing::TestWithParam<TypedCase> {};

// A number typed over a knob's value text, as the user clicks and types it:
// the value the parameter and the knob take, and still hold after a draw.
TEST_P(TypedValue, KeepsItsSignUnlessTheRangeLiesAtOrBelowZero) {
  const TypedCase& c = GetParam();
  LayoutEditor ed;
  QEX_IKnobControlText* knob = ed.KnobOf(c.param);
  ASSERT_NE(knob, nullptr);
  ASSERT_FALSE(knob->IsHidden());
  if (c.set != kFullSet) {
    ed.ChooseRangeSet(knob, c.set);
    ASSERT_EQ(knob->CurrentSet(), c.set);
  }
  const size_t entries = ed.editor->Platform().TextEntries().size();
  ed.TypeInto(knob, c.typed);
  ASSERT_EQ(ed.editor->Platform().TextEntries().size(), entries + 1) << "no text entry opened";
  const IParam* p = ed.plug->GetParam(c.param);
  EXPECT_NEAR(ed.Value(c.param), c.applied, 1e-9);
  EXPECT_NEAR(knob->GetValue(), p->GetNormalized(c.applied), 1e-9);
  // A second draw finds nothing to push: the knob stands where it was put.
  ed.editor->Tick();
  EXPECT_NEAR(ed.Value(c.param), c.applied, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SignedRanges, TypedValue,
    ::testing::Values(TypedCase{"Input Gain", kInGain, kFullSet, "30", 22.0},
                      TypedCase{"Input Gain", kInGain, kFullSet, "-30", -22.0},
                      TypedCase{"Input Gain", kInGain, kFullSet, "7.5", 7.5},
                      TypedCase{"Output Gain", kOutGain, kFullSet, "30", 22.0},
                      TypedCase{"Output Gain", kOutGain, kFullSet, "-30", -22.0},
                      TypedCase{"Output Gain", kOutGain, kNarrowSet, "10", 3.0},
                      TypedCase{"Output Gain", kOutGain, kNarrowSet, "-10", -3.0},
                      TypedCase{"Output Gain", kOutGain, kNarrowSet, "2", 2.0}));

INSTANTIATE_TEST_SUITE_P(
    UnsignedRanges, TypedValue,
    ::testing::Values(TypedCase{"Mix", kMix, kFullSet, "150", 100.0},
                      TypedCase{"Mix", kMix, kFullSet, "-5", 0.0},
                      TypedCase{"Mix", kMix, kFullSet, "40", 40.0}));

// Ranges that end at or below 0 dB take a magnitude as its negative.
INSTANTIATE_TEST_SUITE_P(
    RangesAtOrBelowZero, TypedValue,
    ::testing::Values(TypedCase{"Threshold-Initial", kThreshStart, kFullSet, "6", -6.0},
                      TypedCase{"Threshold-Initial", kThreshStart, kFullSet, "-6", -6.0},
                      TypedCase{"Threshold-Initial", kThreshStart, kFullSet, "50", -44.0},
                      TypedCase{"Threshold-Initial", kThreshStart, kNarrowSet, "6", -6.0},
                      TypedCase{"Threshold-End", kThreshStop, kFullSet, "6", -6.0},
                      TypedCase{"Threshold-End", kThreshStop, kNarrowSet, "6", -6.0},
                      TypedCase{"Threshold-End", kThreshStop, kNarrowSet, "20", -10.0},
                      TypedCase{"dB Scale", kMeterScale, kFullSet, "6", -6.0},
                      TypedCase{"dB Scale", kMeterScale, kNarrowSet, "6", -6.0}));

}  // namespace
