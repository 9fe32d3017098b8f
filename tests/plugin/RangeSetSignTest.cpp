#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "presets/PresetText.h"
#include "presets/QEX_IPresetControl.h"
#include "tests/plugin/LayoutEditor.h"

namespace {

// The range knobs in the order the plug-in lists them.
enum { kStartKnob = 0, kStopKnob = 1, kOutGainKnob = 2, kScaleKnob = 3 };
// Each range knob's second set: "Mastering" (-10..0) for the thresholds,
// "Fine Detail" (-3..3) for Output Gain and (-10..-0.5) for dB Scale.
constexpr int kDefaultSet = 0, kNarrowSet = 1;

double GainOf(double db) { return std::exp(db * 0.1151292546497); }

// A value above the top of a range that starts below zero lands on the
// top, never on its negative, and the knob then shows what the engine uses.
void ExpectOutputGain(LayoutEditor& ed, double db) {
  EXPECT_NEAR(ed.Value(kOutGain), db, 1e-9);
  EXPECT_NEAR(ed.plug->mOutGain, GainOf(db), 1e-9);
  const IParam* p = ed.plug->GetParam(kOutGain);
  EXPECT_NEAR(ed.plug->mRangeKnob[kOutGainKnob]->GetValue(), p->GetNormalized(db), 1e-9);
}

struct ChoiceCase {
  double before, after;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.before << " dB -> " << c.after << " dB"; }

class NarrowerRangeSet : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(NarrowerRangeSet, LimitsTheValueKeepingItsSign) {
  const ChoiceCase& c = GetParam();
  LayoutEditor ed;
  ASSERT_TRUE(ed.host.SetParameter(kOutGain, c.before));
  ed.editor->Tick();
  ed.ChooseRangeSet(ed.plug->mRangeKnob[kOutGainKnob], kNarrowSet);
  ASSERT_EQ(ed.plug->mRangeKnob[kOutGainKnob]->CurrentSet(), kNarrowSet);
  ExpectOutputGain(ed, c.after);
}

INSTANTIATE_TEST_SUITE_P(OutputGain, NarrowerRangeSet,
                         ::testing::Values(ChoiceCase{10.0, 3.0}, ChoiceCase{-10.0, -3.0},
                                           ChoiceCase{2.0, 2.0}));

// Slot A holds +10 dB; B, recalled from it, narrows the knob to -3..3.
TEST(NarrowerRangeSet, RecallOfAWiderValueLandsOnTheTop) {
  LayoutEditor ed;
  ASSERT_TRUE(ed.host.SetParameter(kOutGain, 10.0));
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);
  ed.ChooseRangeSet(ed.plug->mRangeKnob[kOutGainKnob], kNarrowSet);
  ASSERT_EQ(ed.plug->mAB.Slot(0)[kOutGain], 10.0);
  ed.plug->SetParameterFromGUI(kABCompare, 0.0);
  ed.editor->Tick();
  ExpectOutputGain(ed, 3.0);
}

// A change recorded at +10 dB, undone after the knob was narrowed.
TEST(NarrowerRangeSet, UndoToAWiderValueLandsOnTheTop) {
  LayoutEditor ed;
  ASSERT_TRUE(ed.host.SetParameter(kOutGain, 10.0));
  ed.ClickParam(kOutGain);  // records +10 dB
  ed.ChooseRangeSet(ed.plug->mRangeKnob[kOutGainKnob], kNarrowSet);  // records +3 dB
  ASSERT_EQ(ed.plug->mUndo.UndoStack().front().mOldValue, 10.0);
  ed.ClickParam(kUndo);
  ExpectOutputGain(ed, 3.0);
  ed.ClickParam(kRedo);
  ExpectOutputGain(ed, 3.0);
}

struct TextCase {
  const char* name;
  int param, knob, shownSet;
  const char* value;  // as the text gives it
  double applied;
  int set;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name << " " << c.value << " over set " << c.shownSet;
}

class TextPresetRange : public ::testing::TestWithParam<TextCase> {};

// A text preset's value that no set of its knob holds comes in on the
// parameter's full range, cut to its edge there, whatever set was shown.
TEST_P(TextPresetRange, SelectsASetBeforeTheValueIsCut) {
  const TextCase& c = GetParam();
  LayoutEditor ed;
  QEX_IKnobControlText* knob = ed.plug->mRangeKnob[c.knob];
  ed.ChooseRangeSet(knob, c.shownSet);
  std::string text = MakePresetText(ed.plug, ParamEnumNames, "range");
  const std::string key = std::string(c.name) + ", ";
  const size_t at = text.find(key) + key.size();
  text.replace(at, text.find(',', at) - at, c.value);
  ASSERT_TRUE(ed.plug->mPresetControl->ApplyTextPreset(text, "range"));
  ed.editor->Tick();
  EXPECT_EQ(knob->CurrentSet(), c.set);
  EXPECT_NEAR(ed.Value(c.param), c.applied, 1e-9);
  EXPECT_NEAR(knob->GetValue(), ed.plug->GetParam(c.param)->GetNormalized(c.applied), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    OutsideEverySet, TextPresetRange,
    ::testing::Values(TextCase{"kThreshStart", kThreshStart, kStartKnob, kNarrowSet, "-50.0", -44.0, kDefaultSet},
                      TextCase{"kThreshStop", kThreshStop, kStopKnob, kNarrowSet, "-50.0", -44.0, kDefaultSet},
                      TextCase{"kOutGain", kOutGain, kOutGainKnob, kNarrowSet, "30.0", 22.0, kDefaultSet},
                      TextCase{"kOutGain", kOutGain, kOutGainKnob, kNarrowSet, "-30.0", -22.0, kDefaultSet},
                      // Held by a set: the first that holds it is taken, as before.
                      TextCase{"kMeterScale", kMeterScale, kScaleKnob, kDefaultSet, "-0.75", -0.75, kNarrowSet},
                      TextCase{"kThreshStart", kThreshStart, kStartKnob, kNarrowSet, "-20.0", -20.0, kDefaultSet}));

}  // namespace
