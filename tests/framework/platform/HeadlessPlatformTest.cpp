/*
 * Checks a platform that answers menus, file dialogs and text prompts from queues filled
 * beforehand, so code that asks the user something can run unattended. Each kind of prompt takes
 * its own answers in order and behaves as cancelled once they run out. The other tests cover the
 * clipboard, links, clock and module path, and the replacement of the default platform.
 */
#include <gtest/gtest.h>

#include "framework/platform/HeadlessPlatform.h"

namespace {

TEST(HeadlessPlatform, AnswersInQueueOrderThenCancels) {
  HeadlessPlatform p;
  p.QueueMenuChoice({4, 1});
  p.QueueFilePath("/tmp/a.txt");
  p.QueueFilePath("");  // an explicit cancel
  p.QueueText(std::string("1234567"));
  // The empty path is counted too, as a cancel is an answer in its own right.
  EXPECT_EQ(p.PendingAnswers(), 4);

  PlatformMenu menu;
  menu.items.push_back({"x", false, true, true, false, {}});
  EXPECT_EQ(p.ShowPopupMenu(menu, {1, 2, 3, 4}), (std::vector<int>{4, 1}));
  EXPECT_TRUE(p.ShowPopupMenu(menu, {}).empty());
  ASSERT_EQ(p.MenusShown().size(), 2u);
  EXPECT_TRUE(p.MenusShown()[0].menu.items[0].checked);
  EXPECT_EQ(p.MenusShown()[0].anchor.B, 4);

  std::string path = "unchanged";
  EXPECT_TRUE(p.PromptForFile({FileAction::Open, "", "", "txt"}, path));
  EXPECT_EQ(path, "/tmp/a.txt");
  path = "unchanged";
  // This call uses up the queued empty path and the next one finds the queue empty; both report a
  // cancel and leave the caller's string alone.
  EXPECT_FALSE(p.PromptForFile({}, path));
  EXPECT_FALSE(p.PromptForFile({}, path));
  EXPECT_EQ(path, "unchanged");
  EXPECT_EQ(p.FileDialogs().size(), 3u);

  std::string typed;
  TextEntryRequest entry;
  entry.maxLength = 6;
  EXPECT_TRUE(p.PromptForText(entry, typed));
  EXPECT_EQ(typed, "123456");  // the field takes no more than its length
  EXPECT_FALSE(p.PromptForText(entry, typed));
  EXPECT_EQ(p.PendingAnswers(), 0);
}

TEST(HeadlessPlatform, ClipboardURLsClockAndModulePath) {
  HeadlessPlatform p;
  EXPECT_EQ(p.GetClipboardText(), "");
  EXPECT_TRUE(p.SetClipboardText("Ferromantle preset"));
  EXPECT_EQ(p.GetClipboardText(), "Ferromantle preset");

  EXPECT_TRUE(p.OpenURL("https://example.org"));
  p.SetOpenURLResult(false);
  EXPECT_FALSE(p.OpenURL("https://example.org/2"));
  EXPECT_EQ(p.URLsOpened().size(), 2u);

  EXPECT_GT(p.WallClockSeconds(), 1600000000);
  p.SetWallClock(42);
  EXPECT_EQ(p.WallClockSeconds(), 42);

  static int inThisProgram = 0;
  // The address of a static variable lies in the test executable, so the path found must contain
  // that program's name.
  const std::string self = p.ModulePath(reinterpret_cast<const void*>(&inThisProgram));
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self.front(), '/');
  EXPECT_NE(self.find("framework_platform_tests"), std::string::npos);
  EXPECT_EQ(p.ModulePath(nullptr), "");
  EXPECT_EQ(p.ModulePath(reinterpret_cast<const void*>(16)), "");
}

TEST(DefaultPlatform, CanBeReplacedAndRestored) {
  IPlatform& builtIn = DefaultPlatform();
  HeadlessPlatform mine;
  SetDefaultPlatform(&mine);
  EXPECT_EQ(&DefaultPlatform(), &mine);
  // Null brings back the built-in platform, and has to come before `mine` goes out of scope, or
  // the default would refer to a destroyed object.
  SetDefaultPlatform(nullptr);
  EXPECT_EQ(&DefaultPlatform(), &builtIn);
}

}  // namespace
