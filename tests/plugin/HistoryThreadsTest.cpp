#include <gtest/gtest.h>

#include <thread>

#include "tests/plugin/TestEditor.h"

namespace {

// The editor's thread records while the host's thread steps through the
// history: the two stacks must never be changed at once.
TEST(UndoHistoryThreads, RecordsAndStepsDoNotInterleave) {
  TestEditor ed;
  std::thread editorThread([&] {
    for (int i = 0; i < 300; ++i) ed.plug->mUndo.Record(kInGain + i % 3, -1);
  });
  for (int i = 0; i < 300; ++i) ed.host.SetParameter(i % 2 ? kRedo : kUndo, 1.0);
  editorThread.join();
  const size_t total = ed.plug->mUndo.UndoStack().size() + ed.plug->mUndo.RedoStack().size();
  EXPECT_GE(total, 2u);
  EXPECT_LE(total, 302u);
}

}  // namespace
