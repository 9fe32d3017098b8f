/*
 * These tests drive the plug-in through a TestEditor, with mouse gestures, button presses and host
 * parameter changes, and then read the undo history and the A/B store directly. The history is a
 * pair of stacks with the newest record at the front and a sentinel at the bottom, so a size of 1
 * means there is nothing to step to. A step moves a record, or a whole group of records, from one
 * stack to the other and applies its value. The A/B store keeps the values and a panel for each of
 * two slots; a switch stores the slot being left before it recalls the other. Each test builds its
 * own editor, so no history or slot carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "presets/QEX_IPresetControl.h"
#include "tests/plugin/TestEditor.h"

namespace {

TEST(UndoHistory, SingleChangeUndoesAndRedoesWithItsButtons) {
  TestEditor ed;
  const Undo& u = ed.plug->mUndo;
  ed.Gesture(kInGain, 6.0);
  // Two entries are the sentinel and one record: the whole gesture counts as a single change.
  ASSERT_EQ(u.UndoStack().size(), 2u);
  EXPECT_EQ(u.UndoStack().front().mOldValue, 0.0);
  EXPECT_EQ(u.UndoStack().front().mNewValue, 6.0);
  EXPECT_FALSE(ed.Grayed(kUndo));
  EXPECT_TRUE(ed.Grayed(kRedo));

  ed.Press(kUndo);
  EXPECT_EQ(ed.Value(kInGain), 0.0);
  EXPECT_EQ(u.UndoStack().size(), 1u);
  EXPECT_TRUE(ed.Grayed(kUndo));
  EXPECT_FALSE(ed.Grayed(kRedo));

  ed.Press(kRedo);
  EXPECT_EQ(ed.Value(kInGain), 6.0);
  // The redo stack is back to its sentinel, because the record moved to the undo stack instead of
  // being copied.
  EXPECT_EQ(u.RedoStack().size(), 1u);
}

TEST(UndoHistory, ButtonsAndEditorParametersAreNeverRecorded) {
  TestEditor ed;
  ed.ClickParam(kUndo);
  ed.ClickParam(kAdv);
  // These ids lie just outside the saved parameters, one below the first and one past the last.
  // Both must be ignored, leaving the sentinel alone.
  ed.plug->mUndo.Record(-1, -1);
  ed.plug->mUndo.Record(kNumSavedParams, -1);
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
}

TEST(UndoHistory, UndoBringsBackThePanelOfTheChange) {
  TestEditor ed;
  ed.Gesture(kClipShape, 0.7);  // made on the advanced panel
  ed.Press(kMS);
  ASSERT_TRUE(ed.Hidden(kClipShape));
  ed.Press(kUndo);
  EXPECT_EQ(ed.Value(kClipShape), 1.0);
  EXPECT_EQ(ed.plug->mCurrentPanel, kAdv);
  EXPECT_FALSE(ed.Hidden(kClipShape));
  EXPECT_TRUE(ed.Hidden(kMGain));
  EXPECT_EQ(ed.Shown(kAdv), 1.0);
}

TEST(UndoHistory, OldValueIsTheValueWhenTheGestureBegan) {
  TestEditor ed;
  ed.Gesture(kInGain, 5.0);
  ed.Press(kUndo);
  ed.Gesture(kInGain, 3.0);
  ed.Press(kUndo);
  // Not 5: that value had been undone before the second gesture.
  EXPECT_EQ(ed.Value(kInGain), 0.0);
}

// A new change does not clear the redo stack here. Output gain goes to 2 and is undone, Mix goes
// to 50, and the redo still brings back the 2 without touching Mix.
TEST(UndoHistory, RedoAfterANewChangeReappliesTheUndoneRecord) {
  TestEditor ed;
  ed.Gesture(kOutGain, 2.0);
  ed.Press(kUndo);
  ed.Gesture(kMix, 50.0);
  ed.Press(kRedo);
  EXPECT_EQ(ed.Value(kOutGain), 2.0);
  EXPECT_EQ(ed.Value(kMix), 50.0);
}

TEST(UndoHistory, ThresholdLinesReleasedWithinAFrameRecordTheDraggedValues) {
  TestEditor ed;
  ed.editor->Tick();  // the lines find their positions
  const int y0 = ed.lines->LineY(0);
  ASSERT_EQ(y0, 65);
  ed.editor->MouseDown(300, y0);
  ed.editor->MouseDrag(300, 172);
  ed.editor->MouseUp(300, 172);  // no frame in between
  const double dragged = ed.Value(kThreshStart);
  EXPECT_LT(dragged, -5.0);
  const auto& stack = ed.plug->mUndo.UndoStack();
  // The sentinel plus one record for each threshold. The start threshold is recorded last, so it
  // is at index 0 and the end threshold at index 1.
  ASSERT_EQ(stack.size(), 3u);
  EXPECT_EQ(stack[0].mParam, kThreshStart);
  EXPECT_EQ(stack[0].mNewValue, dragged);
  EXPECT_EQ(stack[0].mOldValue, 0.0);
  EXPECT_EQ(stack[1].mParam, kThreshStop);
  EXPECT_EQ(stack[0].mGroup, stack[1].mGroup);
  EXPECT_GE(stack[0].mGroup, 1);

  ed.Press(kUndo);  // one step for the whole group
  EXPECT_EQ(ed.Value(kThreshStart), 0.0);
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
  EXPECT_EQ(ed.plug->mUndo.RedoStack().size(), 3u);
  ed.Press(kRedo);
  EXPECT_EQ(ed.Value(kThreshStart), dragged);
  // Redo must also restore the order within the group, with the start threshold in front again.
  EXPECT_EQ(ed.plug->mUndo.UndoStack().front().mParam, kThreshStart);
}

struct CounterCase {
  int before, groupId, after;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the struct's raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) { *os << "counter at " << c.before; }

class GroupCounter : public ::testing::TestWithParam<CounterCase> {};

// A release stamps its records with the present counter and only then advances it. Id 98766 is
// therefore still handed out, and the counter returns to 1 after it; a counter that starts beyond
// that, such as 100000, is used once and wraps too.
TEST_P(GroupCounter, ClosingRecordAdvancesAndWraps) {
  const CounterCase& c = GetParam();
  TestEditor ed;
  ed.plug->mUndo.SetGroupCounter(c.before);
  ed.lines->OnMouseUp(0, 0, nullptr);  // a release that grabbed no line still records
  EXPECT_EQ(ed.plug->mUndo.UndoStack().front().mGroup, c.groupId);
  EXPECT_EQ(ed.plug->mUndo.GroupCounter(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Ids, GroupCounter,
                         ::testing::Values(CounterCase{1, 1, 2}, CounterCase{98765, 98765, 98766},
                                           CounterCase{98766, 98766, 1},
                                           CounterCase{100000, 100000, 1}));

TEST(UndoHistory, LongStacksLoseTheirOldestRecordsTwoAStep) {
  TestEditor ed;
  Undo& u = ed.plug->mUndo;
  // Record keeps an entry even when the value has not changed, and nothing is trimmed while
  // recording: 149 records and the sentinel make 150.
  for (int i = 0; i < 149; ++i) u.Record(kInGain, -1);
  ASSERT_EQ(u.UndoStack().size(), 150u);
  size_t expected = 150;
  for (int step = 0; step < 30; ++step) {
    u.DoUndo();
    // The step itself takes one record; the oldest goes as well while the size left after that is
    // at least kTrimAt. Twenty-five steps of two bring 150 down to 100, and the last five steps of
    // one end at 95.
    expected -= (expected - 1 >= Undo::kTrimAt) ? 2 : 1;
    ASSERT_EQ(u.UndoStack().size(), expected) << step;
  }
  EXPECT_EQ(expected, 95u);
}

TEST(UndoHistory, AStepOnASentinelChangesNothing) {
  TestEditor ed;
  ed.host.Initialize();  // applies no action parameter: the stacks hold their sentinels
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
  EXPECT_EQ(ed.plug->mUndo.RedoStack().size(), 1u);
  // False reports that nothing was stepped. The sentinel has to stay in place, so that the stack
  // still has a front to read.
  EXPECT_FALSE(ed.plug->mUndo.DoUndo());
  EXPECT_FALSE(ed.plug->mUndo.DoRedo());
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
  EXPECT_EQ(ed.plug->mUndo.RedoStack().size(), 1u);
  EXPECT_TRUE(ed.plug->mUndo.UndoStack().front().IsSentinel());
}

// A preset, a restored state or a text preset changes the values without a
// gesture; undoing the next change must land on the loaded value.
TEST(UndoHistory, UndoAfterALoadLandsOnTheLoadedValue) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. They return void, as
    // the ASSERT macros require, and a failed ASSERT leaves only the lambda, not the test.
    void (*load)(TestEditor&);
  };
  const Case cases[] = {
      {"host preset", [](TestEditor& ed) { ASSERT_TRUE(ed.host.ChoosePreset(std::string("Bass Grit"))); }},
      {"saved state",
       [](TestEditor& ed) {
         ed.host.SetParameter(kOutGain, 2.5);
         ByteChunk chunk;
         ASSERT_TRUE(ed.plug->SerializeState(&chunk));
         ed.host.SetParameter(kOutGain, 0.0);
         ed.Gesture(kInGain, 1.0);  // a record, so the snapshot is taken at 0 dB output gain
         ASSERT_GT(ed.plug->UnserializeState(&chunk, 0), 0);
       }},
      {"text preset",
       [](TestEditor& ed) {
         const PresetEntry& entry = ed.plug->mPresetControl->FactoryPresets()[1];  // "Bass Grit"
         ASSERT_TRUE(ed.plug->mPresetControl->ApplyTextPreset(entry.text, entry.name));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEditor ed;
    c.load(ed);
    // Confirms that the load took effect, since all three sources are meant to end at 2.5 dB;
    // otherwise the undo below would prove nothing.
    ASSERT_DOUBLE_EQ(ed.Value(kOutGain), 2.5);
    ed.Gesture(kOutGain, -1.0);
    ed.Press(kUndo);
    EXPECT_NEAR(ed.Value(kOutGain), 2.5, 1e-9);  // through the normalised value
  }
}

TEST(ABStore, SwitchStoresTheSlotLeftAndRecallsTheOther) {
  TestEditor ed;
  ed.Gesture(kClipShape, 0.7);
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);  // to B
  EXPECT_EQ(ed.plug->mAB.mCurrentSlot, 1);
  EXPECT_EQ(ed.Value(kClipShape), 1.0);
  EXPECT_EQ(ed.plug->mAB.Slot(0)[kClipShape], 0.7);
  // The copy control follows the current slot: it reads 1 on B here, and 0 after a copy made on A.
  EXPECT_EQ(ed.Value(kABCopy), 1.0);

  ed.Press(kMS);
  ed.host.SetParameter(kMGain, -6.0);
  ed.plug->SetParameterFromGUI(kABCompare, 0.0);  // back to A
  EXPECT_EQ(ed.Value(kClipShape), 0.7);
  EXPECT_EQ(ed.Value(kMGain), 0.0);
  // The panel shown is the one stored with the slot just left.
  EXPECT_EQ(ed.plug->mCurrentPanel, kMS);
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);
  EXPECT_EQ(ed.Value(kMGain), -6.0);
}

TEST(ABStore, UndoAfterARecallStartsFromTheRecalledValue) {
  TestEditor ed;
  ed.Gesture(kClipShape, 0.7);
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);
  ed.Gesture(kClipShape, 0.5);
  ed.Press(kUndo);
  // Slot B was recalled with 1.0, so undo returns there and not to the 0.7 that belongs to A.
  EXPECT_EQ(ed.Value(kClipShape), 1.0);
}

TEST(ABStore, CopyTakesTheCurrentSlotAndItsPanelAcross) {
  TestEditor ed;
  ed.Press(kEQ);
  ed.host.SetParameter(kMix, 40.0);
  ed.plug->SetParameterFromGUI(kABCopy, 1.0);  // A (current) onto B
  EXPECT_EQ(ed.plug->mAB.Slot(1)[kMix], 40.0);
  EXPECT_EQ(ed.Value(kABCopy), 0.0);
  // Changing A after the copy shows that B holds values of its own: it must still recall 40.
  ed.host.SetParameter(kMix, 10.0);
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);
  EXPECT_EQ(ed.Value(kMix), 40.0);
  EXPECT_EQ(ed.plug->mAB.GetPanel(), kEQ);
}

// A recall applies its values in id order, the end threshold (3) before Link
// (8): a slot with Link off recalled over one with Link on must still give
// the engine its own end threshold.
TEST(ABStore, RecallGivesTheEngineTheSlotsEndThresholdAfterLink) {
  TestEditor ed;
  ed.host.SetParameter(kThreshStart, -6.0);
  ed.host.SetParameter(kThreshStop, -12.0);
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);  // A stored, B recalled (the same)
  ed.host.SetParameter(kThreshStop, -3.0);
  ed.host.SetParameter(kLink, 1.0);
  ed.plug->SetParameterFromGUI(kABCompare, 0.0);  // back to A: Link off, -12 dB
  ASSERT_EQ(ed.Value(kLink), 0.0);
  ASSERT_EQ(ed.Value(kThreshStop), -12.0);
  // The parameter reading -12 dB is not enough. The engine keeps its own linear amplitude, about
  // 0.251 for -12 dB, and that is what Link could leave wrong.
  EXPECT_DOUBLE_EQ(ed.plug->mThreshStop, ed.plug->GetParam(kThreshStop)->DBToAmp());
}

// A reset keeps the setting and refreshes the current slot with it.
TEST(ABStore, ResetStoresTheCurrentValuesInTheCurrentSlot) {
  TestEditor ed;
  ed.plug->SetParameterFromGUI(kABCompare, 1.0);
  ed.host.SetParameter(kMix, 30.0);
  ed.host.Reset();
  EXPECT_EQ(ed.plug->mAB.Slot(1)[kMix], 30.0);
  EXPECT_EQ(ed.plug->mAB.Slot(0)[kMix], 100.0);
  // The reset stores the values without a panel, which reads back as -1.
  EXPECT_EQ(ed.plug->mAB.GetPanel(), -1);
}

// One call of Store: the slot that is current, the slot argument and the panel. A slot of -1 means
// the current one, 0 means A, and another value such as 5 lands in B.
struct StoreCase {
  int current, slot, panel;
  int stored;  // 0 A, 1 B
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  const char* panel = c.panel == kAdv ? "adv" : c.panel == kMS ? "ms" : c.panel == kEQ ? "eq" : "settings";
  *os << "on " << (c.current ? "B" : "A") << ", slot " << c.slot << ", panel " << panel;
}

class ABStoreSlot : public ::testing::TestWithParam<StoreCase> {};

TEST_P(ABStoreSlot, ChoosesTheSlot) {
  const StoreCase& c = GetParam();
  TestEditor ed;
  ed.host.SetParameter(kMix, 25.0);
  ABCompare& ab = ed.plug->mAB;
  // Set directly, not through the A/B parameter, so that no switch stores or recalls anything
  // first.
  ab.mCurrentSlot = c.current;
  ab.Store(c.slot, c.panel);
  EXPECT_EQ(ab.Slot(c.stored)[kMix], 25.0);
  EXPECT_EQ(ab.Slot(1 - c.stored)[kMix], 100.0);
  // GetPanel answers for the current slot only, so the test moves mCurrentSlot to read each slot
  // in turn. The slot not written must still hold no panel.
  ab.mCurrentSlot = c.stored;
  EXPECT_EQ(ab.GetPanel(), c.panel);
  ab.mCurrentSlot = 1 - c.stored;
  EXPECT_EQ(ab.GetPanel(), -1);
}

INSTANTIATE_TEST_SUITE_P(Slots, ABStoreSlot,
                         ::testing::Values(StoreCase{1, -1, kMS, 1}, StoreCase{0, -1, kEQ, 0},
                                           StoreCase{0, 5, kAdv, 1}, StoreCase{1, 0, kSettingsShow, 0}));

TEST(ABStore, RecallClampsTheParameterButNotTheControls) {
  TestEditor ed;
  ABCompare& ab = ed.plug->mAB;
  // The wider range lets 150 into the slot. With the maximum back at 100, the recall meets a
  // stored value that is out of range.
  ed.plug->GetParam(kMix)->SetMax(200.0);
  ed.host.SetParameter(kMix, 150.0);
  ab.Store(1, -1);
  ed.plug->GetParam(kMix)->SetMax(100.0);
  ab.Recall(1);
  EXPECT_EQ(ed.Value(kMix), 100.0);
  // The engine's mix is a fraction, and it must get the clamped 100 % as 1.0, not the stored 150 %
  // as 1.5.
  EXPECT_DOUBLE_EQ(ed.plug->mMix, 1.0);
}

}  // namespace
