#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/QEX_IKnobControlText.h"
#include "tests/controls/ControlFixture.h"

namespace {

// Collects the status texts sent on the bus, in order.
class StatusRecorder : public ZeroObject {
 public:
  explicit StatusRecorder(ZeroObjectHub* hub) : ZeroObject(hub) {}
  void SetMessage(std::string text) override { texts.push_back(std::move(text)); }
  std::vector<std::string> texts;
};

// Its minimum of -10 differs from the starting set's, so a test can tell from the parameter which
// set is loaded.
const RangeSet kMastering{0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"};

struct KnobFixture : ControlFixture {
  KnobFixture() {
    knob = new QEX_IKnobControlText(&plug, IRECT(100, 100, 160, 170), 0, &strip, &style, &hub);
    g->AttachControl(knob);
  }
  double Param() const { return plug.GetParam(0)->Value(); }
  IText style{14, &COLOR_BLACK};
  // There is no image behind the strip, just its dimensions: 31 frames of 60 by 60.
  IBitmap strip{nullptr, 60, 60 * 31, 31};
  QEX_IKnobControlText* knob;
};

TEST(Knob, TextBoxFitsTheLongestValueOfTheSet) {
  KnobFixture f;
  f.knob->AddRangeSet(kMastering);
  f.knob->SelectRangeSet(1, false);
  // The box is centred on x = 130 and stands on the control's bottom edge: 101 to 159 across and
  // 156 to 170 down.
  const IRECT r = f.knob->TextRect();
  EXPECT_EQ(r.W(), 58);
  EXPECT_EQ(r.H(), 14);
  EXPECT_EQ(r.B, 170);
  EXPECT_EQ(r.L + r.R, 2 * 130);
  EXPECT_EQ(f.plug.GetParam(0)->GetMin(), -10.0);
  EXPECT_EQ(f.knob->UnitText(), " dB");
  EXPECT_TRUE(f.knob->HasRangeSets());
  // Stays at -44 although the selected set begins at -10.
  EXPECT_EQ(f.knob->EnvelopeMin(), -44.0);
}

struct UnitCase {
  const char* unit;
  const char* text;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << "unit '" << c.unit << "'"; }

class KnobUnitText : public ::testing::TestWithParam<UnitCase> {};

// The limit of fifteen counts the leading space, so 14 letters of the unit remain. An empty unit
// gives an empty text, without a lone space.
TEST_P(KnobUnitText, IsASpaceAndTheUnitCutToFifteenCharacters) {
  KnobFixture f;
  RangeSet set = kMastering;
  set.mUnit = GetParam().unit;
  f.knob->AddRangeSet(set);
  f.knob->SelectRangeSet(1, false);
  EXPECT_EQ(f.knob->UnitText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Units, KnobUnitText,
                         ::testing::Values(UnitCase{"", ""}, UnitCase{"ms", " ms"},
                                           UnitCase{"abcdefghijklmn", " abcdefghijklmn"},
                                           UnitCase{"abcdefghijklmnopqrstuvwxyz", " abcdefghijklmn"}));

TEST(Knob, ABToggleGoesToThePointAndBackToTheKnobsOwnValue) {
  KnobFixture f;
  // Dragging over the full control height of 70 pixels moves the value by 0.25, here from 1.0.
  f.knob->OnMouseDrag(0, 0, 0, 70, nullptr);  // down a quarter: 0.75
  ASSERT_DOUBLE_EQ(f.knob->GetValue(), 0.75);
  IMouseMod ctrlClick(true, false, false, true);
  f.knob->OnMouseDown(120, 110, &ctrlClick);
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 1.0);  // the set's default
  EXPECT_DOUBLE_EQ(f.Param(), 0.0);
  f.knob->OnMouseDown(120, 110, &ctrlClick);
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 0.75);
  // Each toggle stores the value it leaves, which is what the next toggle returns to.
  EXPECT_DOUBLE_EQ(f.knob->PrevValue(), 1.0);
  // Double clicks outside the text toggle as well.
  f.knob->OnMouseDblClick(120, 110, nullptr);
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 1.0);
  // On the point already: back to the previous value, the point next.
  f.knob->ToggleABPoint();
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 0.75);
  f.knob->ToggleABPoint();
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 1.0);
}

struct StepCase {
  bool wheel;
  IMouseMod mod;
  double delta;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << (c.wheel ? "wheel" : "drag") << (c.mod.L ? " left" : "") << (c.mod.R ? " right" : "")
      << (c.mod.S ? " shift" : "") << (c.mod.C ? " ctrl" : "") << (c.mod.A ? " alt" : "");
}

class KnobSteps : public ::testing::TestWithParam<StepCase> {};

// Shift, the third flag, gives the finest steps: 0.0005 per wheel notch against 0.02. The fifth
// flag overrides it, so both together give the same step as the fifth alone, 0.006 on the wheel
// and 0.025 on a drag.
TEST_P(KnobSteps, GearingFollowsTheModifiers) {
  const StepCase& c = GetParam();
  KnobFixture f;
  // Starting from 0.75 leaves just enough room for the largest case, +0.25, to end at 1.0 without
  // being clipped.
  f.knob->OnMouseDrag(0, 0, 0, 70, nullptr);
  const double before = f.knob->GetValue();
  IMouseMod mod = c.mod;
  if (c.wheel)
    f.knob->OnMouseWheel(120, 110, &mod, 1);
  else
    f.knob->OnMouseDrag(0, 0, 0, -70, &mod);  // up the whole control height
  EXPECT_NEAR(f.knob->GetValue() - before, c.delta, 1e-12);
  EXPECT_DOUBLE_EQ(f.knob->LastValue(), f.knob->GetValue());
  EXPECT_NEAR(f.plug.GetParam(0)->GetNormalized(), f.knob->GetValue(), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, KnobSteps,
    ::testing::Values(StepCase{true, IMouseMod(), 0.02}, StepCase{true, IMouseMod(false, false, false, false, true), 0.006},
                      StepCase{true, IMouseMod(false, false, true), 0.0005},
                      StepCase{true, IMouseMod(false, false, true, false, true), 0.006},
                      StepCase{false, IMouseMod(true), 0.25},
                      StepCase{false, IMouseMod(true, false, false, false, true), 0.025},
                      StepCase{false, IMouseMod(true, false, true), 0.0025},
                      StepCase{false, IMouseMod(true, false, true, false, true), 0.025}));

TEST(Knob, WheelOverTheValueTextPushesTheUnchangedValue) {
  KnobFixture f;
  f.knob->OnMouseDrag(0, 0, 0, 70, nullptr);
  f.plug.GetParam(0)->Set(-30.0);  // as if the host had moved it meanwhile
  // At y = 165 the mouse is over the value text, so the three notches do not turn the knob, yet
  // its own 0.75 is written over the parameter's -30.
  f.knob->OnMouseWheel(130, 165, nullptr, 3);
  EXPECT_DOUBLE_EQ(f.knob->GetValue(), 0.75);
  EXPECT_NEAR(f.plug.GetParam(0)->GetNormalized(), 0.75, 1e-12);
}

TEST(Knob, MenuOfASingleSetHasThreeItems) {
  KnobFixture f;
  // Declared after the fixture and so destroyed before it, while the hub it was given still
  // exists.
  StatusRecorder status(&f.hub);
  f.knob->OnMouseDrag(0, 0, 0, 70, nullptr);
  // Must be queued before the click, because the menu is shown and answered inside OnMouseDown.
  f.platform.QueueMenuChoice({1});  // "Set New A/B Point"
  IMouseMod right(false, true);
  f.knob->OnMouseDown(120, 110, &right);
  ASSERT_EQ(f.platform.MenusShown().size(), 1u);
  const PlatformMenu& menu = f.platform.MenusShown()[0].menu;
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[2].text, "Reset All to Default");
  // The menu is anchored at the middle of the control, (100 + 160) / 2, and not at the click's x
  // of 120.
  EXPECT_EQ(f.platform.MenusShown()[0].anchor.R, 130);
  EXPECT_EQ(status.texts, (std::vector<std::string>{"", "Set New A/B Point"}));
  EXPECT_DOUBLE_EQ(f.knob->ABPoint(), 0.75);
  // With a single set there is nothing to switch to, so the call reports false even for a value in
  // range.
  EXPECT_FALSE(f.knob->SelectRangeSetForValue(-5.0));
}

TEST(Knob, MenuOfSeveralSetsChecksTheCurrentAndLoadsAChosenOne) {
  KnobFixture f;
  StatusRecorder status(&f.hub);
  f.knob->AddRangeSet(kMastering);
  // Three fixed items and a separator take indexes 0 to 3, so the sets begin at 4 and index 5 is
  // set 1.
  f.platform.QueueMenuChoice({5});
  IMouseMod ctrlShift(true, false, true, true);
  f.knob->OnMouseDown(120, 110, &ctrlShift);
  const PlatformMenu& menu = f.platform.MenusShown()[0].menu;
  ASSERT_EQ(menu.items.size(), 6u);
  EXPECT_TRUE(menu.items[3].separator);
  EXPECT_EQ(menu.items[4].text, "Default Values");
  // The check marks date from when the menu opened, before the choice changed the current set.
  EXPECT_TRUE(menu.items[4].checked);
  EXPECT_FALSE(menu.items[5].checked);
  EXPECT_EQ(f.knob->CurrentSet(), 1);
  EXPECT_EQ(status.texts, (std::vector<std::string>{"", "Mastering Loaded"}));
  EXPECT_EQ(f.plug.GetParam(0)->GetMin(), -10.0);
  // The first set that holds a value wins: the full range comes first.
  EXPECT_TRUE(f.knob->SelectRangeSetForValue(-5.0));
  EXPECT_EQ(f.knob->CurrentSet(), 0);
}

TEST(Knob, PushesAMovementFromElsewhereOnceWhenItDraws) {
  KnobFixture f;
  // The first frame settles the newly attached knob, so the push seen later comes from the
  // movement below.
  f.g->OnTimer();
  f.g->SetParameterFromPlug(0, -20.0, false);  // moves the control only
  EXPECT_EQ(f.Param(), 0.0);
  f.g->OnTimer();
  EXPECT_NEAR(f.Param(), -20.0, 1e-9);
}

}  // namespace
