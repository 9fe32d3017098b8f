#include <gtest/gtest.h>

#include "tests/plugin/LayoutEditor.h"

namespace {

bool Grayed(LayoutEditor& ed, int param) {
  for (int i = 0; i < ed.g->GetNControls(); ++i)
    if (ed.g->GetControl(i)->ParamIdx() == param) return ed.g->GetControl(i)->IsGrayed();
  ADD_FAILURE() << "no control for " << param;
  return false;
}

// Both histories hold only their sentinels until the first change.
TEST(UndoButtons, AFreshEditorOffersNoStep) {
  LayoutEditor ed;
  EXPECT_TRUE(Grayed(ed, kUndo));
  EXPECT_TRUE(Grayed(ed, kRedo));
  // A grayed button takes no click.
  ed.ClickParam(kUndo);
  ed.ClickParam(kRedo);
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
  EXPECT_EQ(ed.plug->mUndo.RedoStack().size(), 1u);
  EXPECT_TRUE(Grayed(ed, kRedo));
}

// Applied anyway (by a host's full re-application, or a button clicked
// before it was grayed), a step with nothing to offer changes nothing: no
// sentinel moves across, no button lights up, the panel stays.
TEST(UndoButtons, AStepOverOnlyTheSentinelChangesNothing) {
  for (int button : {kUndo, kRedo}) {
    SCOPED_TRACE(button);
    LayoutEditor ed;
    ed.plug->SetParameterFromGUI(kEQ, 1.0);
    ASSERT_EQ(ed.plug->mCurrentPanel, kEQ);
    ed.plug->SetParameterFromGUI(button, 1.0);
    EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
    EXPECT_EQ(ed.plug->mUndo.RedoStack().size(), 1u);
    EXPECT_TRUE(Grayed(ed, kUndo));
    EXPECT_TRUE(Grayed(ed, kRedo));
    EXPECT_EQ(ed.plug->mCurrentPanel, kEQ);
  }
}

}  // namespace
