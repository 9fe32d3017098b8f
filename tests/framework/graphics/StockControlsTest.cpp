/*
 * Drives the stock controls, popup menus and file dialogs through the same mouse, prompt and timer
 * calls an editor window would make, with a headless platform in place of the desktop. Answers are
 * queued on that platform before the call that consumes them, and what it was asked is read back
 * afterwards. A click travels from the graphics object to the control under the point, then to the
 * bound parameter, so most tests check both ends. Controls are attached to the graphics before the
 * plug-in attaches its editor, and pixels are read after the window is opened and a timer frame
 * has run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/platform/HeadlessPlatform.h"
#include "tests/framework/graphics/TestEditorPlug.h"
#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

// Members initialise in the order written: g needs plug to exist, and dir is set before SetUp
// hands it to the graphics as a resource folder.
struct StockFixture : ::testing::Test {
  TestEditorPlug plug;
  IGraphics* g = plug.Editor();
  HeadlessPlatform platform;
  IMouseMod left{true};
  void SetUp() override {
    g->SetPlatform(&platform);
    g->AddResourceFolder(dir.string());
  }
  // Frame k, counted from 0, gets red 40 * k and green 255 - 40 * k, so a pixel tells which frame
  // was drawn. Seven frames is the limit, as k = 7 would give red 280. The strip lands in the
  // folder registered by SetUp, which is why the bare name is enough to load it.
  IBitmap Strip(int id, const char* name, int w, int frameH, int frames) {
    std::vector<IColor> colors;
    for (int k = 0; k < frames; ++k) colors.push_back(IColor(255, 40 * k, 255 - 40 * k, 7));
    WriteStripPNG(name, w, frameH, colors);
    return g->LoadIBitmap(id, name, frames);
  }
  void Click(int x, int y) {
    g->OnMouseDown(x, y, &left);
    g->OnMouseUp(x, y, &left);
  }
  // The one-pixel image is written for the sake of the returned folder. That folder depends on the
  // process id alone, so later strips go to the same place.
  std::filesystem::path dir = WriteStripPNG("unused", 1, 1, {COLOR_BLACK});
};

// With n frames a click adds 1 / (n - 1), so four frames give 1/3, 2/3, 1 and then 0 again. A
// single frame has no such step and toggles between 0 and 1, as two frames do.
struct SwitchCase {
  int frames;
  std::vector<double> values;  // after each click, starting from 0
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.frames << (c.frames == 1 ? " frame" : " frames"); }

class SwitchSteps : public StockFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchSteps, EachClickStepsOneFrameAndWrapsAfterTheLast) {
  const SwitchCase& sc = GetParam();
  // Id and file name both carry the frame count, so the cases do not overwrite each other's
  // strips.
  IBitmap bmp = Strip(300 + sc.frames, ("switch" + std::to_string(sc.frames)).c_str(), 10, 6, sc.frames);
  auto* sw = new ISwitchControl(&plug, 5, 5, -1, &bmp);
  g->AttachControl(sw);
  EXPECT_EQ(*sw->GetRECT(), IRECT(5, 5, 15, 11));  // one frame's size
  for (double expected : sc.values) {
    Click(7, 7);
    EXPECT_NEAR(sw->GetValue(), expected, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, SwitchSteps,
                         ::testing::Values(SwitchCase{1, {1.0, 0.0, 1.0}},
                                           SwitchCase{2, {1.0, 0.0, 1.0}},
                                           SwitchCase{3, {0.5, 1.0, 0.0}},
                                           SwitchCase{4, {1.0 / 3, 2.0 / 3, 1.0, 0.0}}));

TEST_F(StockFixture, BoundSwitchPushesItsValueAndShowsTheMatchingFrame) {
  IBitmap bmp = Strip(400, "mode4", 10, 6, 4);
  auto* sw = new ISwitchControl(&plug, 0, 0, kMode, &bmp);
  g->AttachControl(sw);
  plug.Attach();
  Click(2, 2);
  Click(2, 2);
  // Two clicks on four frames give 2/3, which on the parameter's range of 0 to 3 is 2.
  // CurrentFrame counts from 1, hence 3 below, while the strip's colours count from 0: k = 2 gives
  // red 80 and green 175.
  EXPECT_DOUBLE_EQ(plug.GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(sw->CurrentFrame(), 3);
  g->OpenWindow();
  g->OnTimer();
  EXPECT_EQ(PixelAt(g, 3, 3), IColor(255, 80, 175, 7));  // frame 3's colour
}

TEST_F(StockFixture, ContactIsOnWhileHeldAndOffAfterRelease) {
  IBitmap bmp = Strip(401, "contact", 10, 6, 2);
  auto* c = new IContactControl(&plug, 0, 0, kOn, &bmp);
  g->AttachControl(c);
  plug.Attach();
  g->OnMouseDown(1, 1, &left);
  EXPECT_DOUBLE_EQ(c->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(kOn)->Value(), 1.0);
  g->OnMouseUp(30, 30, &left);  // released elsewhere: still its mouse-up
  EXPECT_DOUBLE_EQ(c->GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(kOn)->Value(), 0.0);
}

// The whole fader takes the mouse: a click anywhere on the track puts the
// handle's centre under the pointer.
TEST_F(StockFixture, HorizontalFaderSnapsTheHandleCentreToThePointer) {
  IBitmap handle = Strip(402, "handle", 10, 8, 1);
  // The track is 110 long and the handle 10, leaving a travel of 100. The value is (x - 20 - 5) /
  // 100, limited to 0..1: x = 75 gives 0.5, and x = 21 gives -0.04, which becomes 0.
  auto* f = new IFaderControl(&plug, 20, 30, 110, kMix, &handle, kHorizontal);
  g->AttachControl(f);
  plug.Attach();
  EXPECT_EQ(*f->GetRECT(), IRECT(20, 30, 130, 38));
  struct { int x; double value; IRECT handle; } cases[] = {
      {25, 0.0, {20, 30, 30, 38}},     // left end, centre at 25
      {75, 0.5, {70, 30, 80, 38}},     // middle of the travel of 100
      {125, 1.0, {120, 30, 130, 38}},  // right end
      {21, 0.0, {20, 30, 30, 38}},     // clamped below
  };
  for (const auto& c : cases) {
    g->OnMouseDown(c.x, 34, &left);
    EXPECT_NEAR(f->GetValue(), c.value, 1e-12) << c.x;
    EXPECT_EQ(f->GetHandleRECT(), c.handle) << c.x;
    g->OnMouseUp(c.x, 34, &left);
  }
  g->OnMouseDown(75, 34, &left);
  g->OnMouseDrag(300, 34, &left);  // far beyond the end: clamped
  g->OnMouseUp(300, 34, &left);
  EXPECT_DOUBLE_EQ(f->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(kMix)->Value(), 100.0);
}

TEST_F(StockFixture, KnobDragCoversTheRangeOverHeightTimesGearing) {
  // Full range takes height times gearing, 25 * 4 = 100 pixels. Moving up makes y smaller and the
  // value larger.
  auto* k = new IKnobControl(&plug, {0, 0, 20, 25}, kMix, kVertical, 4.0);
  g->AttachControl(k);
  plug.Attach();
  g->OnMouseDown(5, 5, &left);
  g->OnMouseDrag(5, -45, &left);  // 50 px up of 100: +0.5 from 0.5
  g->OnMouseUp(5, -45, &left);
  EXPECT_DOUBLE_EQ(k->GetValue(), 1.0);
  // Each wheel unit is worth 0.01, so -10 takes the value from 1.0 to 0.9.
  g->OnMouseWheel(5, 5, &left, -10);
  EXPECT_NEAR(k->GetValue(), 0.9, 1e-12);
  EXPECT_FALSE(k->HasRangeSets());
  EXPECT_FALSE(k->SelectRangeSetForValue(0.5));
}

TEST_F(StockFixture, TextEntryParsesTheParameterUnitAndIgnoresNonNumbers) {
  auto* k = new IKnobControl(&plug, {0, 0, 20, 20}, kGain);
  k->SetTextEntryLength(6);
  g->AttachControl(k);
  plug.Attach();
  // Each prompt consumes one queued answer, in this order. The first is exactly six characters,
  // the entry length set above.
  platform.QueueText(std::string("12.0dB"));
  platform.QueueText(std::string("loud"));
  platform.QueueText(std::nullopt);  // cancelled
  IRECT r(1, 2, 30, 12);
  k->PromptUserInput(&r);
  EXPECT_DOUBLE_EQ(plug.GetParam(kGain)->Value(), 12.0);
  k->PromptUserInput(&r);
  k->PromptUserInput(&r);
  EXPECT_DOUBLE_EQ(plug.GetParam(kGain)->Value(), 12.0);
  ASSERT_EQ(platform.TextEntries().size(), 3u);
  EXPECT_EQ(platform.TextEntries()[0].rect.R, 30);
  EXPECT_EQ(platform.TextEntries()[0].maxLength, 6);
  // The second prompt opens with the value the first one stored, written without its unit.
  EXPECT_EQ(platform.TextEntries()[1].initialText, "12.0");
  k->DisablePrompt(true);
  k->PromptUserInput(&r);
  // A disabled prompt never reaches the platform, so the count stays at 3, whereas the cancelled
  // one was counted.
  EXPECT_EQ(platform.TextEntries().size(), 3u);
}

// Under a host's decimal-comma locale the entry still reads a point, and
// starts from the value written with one.
TEST_F(StockFixture, TextEntryReadsAndShowsAPointUnderADecimalCommaLocale) {
  DecimalCommaLocale german;
  ASSERT_TRUE(german.Active());
  auto* k = new IKnobControl(&plug, {0, 0, 20, 20}, kGain);
  g->AttachControl(k);
  plug.Attach();
  platform.QueueText(std::string("-7.5dB"));
  platform.QueueText(std::nullopt);
  IRECT r(1, 2, 30, 12);
  k->PromptUserInput(&r);
  // Exact comparison works here: -7.5 lies at 16.5 / 48 = 0.34375 of the range -24..24, and both
  // numbers are exact in binary.
  EXPECT_EQ(plug.GetParam(kGain)->Value(), -7.5);
  k->PromptUserInput(&r);
  ASSERT_EQ(platform.TextEntries().size(), 2u);
  EXPECT_EQ(platform.TextEntries()[1].initialText, "-7.5");
}

TEST_F(StockFixture, URLControlFallsBackToTheSecondAddress) {
  auto* both = new IURLControl(&plug, {0, 0, 10, 10}, "https://a.example", "https://b.example");
  auto* noFirst = new IURLControl(&plug, {20, 0, 30, 10}, "", "https://c.example");
  g->AttachControl(both);
  g->AttachControl(noFirst);
  Click(5, 5);
  platform.SetOpenURLResult(false);
  Click(5, 5);
  platform.SetOpenURLResult(true);
  Click(25, 5);
  // Failed attempts are recorded too: the second click tries the first address, is refused, and
  // goes on to the second. An empty first address is skipped without asking the platform.
  EXPECT_EQ(platform.URLsOpened(),
            (std::vector<std::string>{"https://a.example", "https://a.example", "https://b.example",
                                      "https://c.example"}));
}

TEST_F(StockFixture, OverlayTakesOnlyItsTargetAreaWhileClosed) {
  IBitmap bmp = Strip(403, "overlay", 100, 80, 1);
  IRECT target(0, 0, 20, 10);
  auto* o = new IBitmapOverlayControl(&plug, 0, 0, -1, &bmp, &target);
  g->AttachControl(o);
  plug.Attach();
  g->OpenWindow();
  g->OnTimer();
  EXPECT_EQ(g->GetMouseControlIdx(50, 50), -1);
  Click(5, 5);  // opens
  g->OnTimer();
  // Once open, the overlay takes the mouse over its whole 100 by 80 bitmap, so a point outside the
  // target now hits it.
  EXPECT_EQ(g->GetMouseControlIdx(50, 50), 0);
  EXPECT_EQ(PixelAt(g, 50, 50), IColor(255, 0, 255, 7));
}

// Menus: a choice in a submenu sets the submenu's index and leaves the top
// menu at -1; separators count as items; no choice answers null.
TEST_F(StockFixture, PopupMenuAnswersTheMenuHoldingTheChoice) {
  IPopupMenu sub;
  sub.AddItem("s0");
  sub.AddItem("s1");
  IPopupMenu top;
  top.AddItem("a");
  top.AddItem("b");
  top.AddItem("c");
  EXPECT_EQ(top.AddSeparator(3), 3);
  EXPECT_EQ(top.AddItem("more", &sub), 4);
  top.CheckItem(1, true);
  IRECT anchor(20, 488, 35, 503);

  // A path holds one index per menu level: {4, 1} goes through the heading "more" to "s1". All
  // rows share the same two menus, so they also check that an earlier choice is cleared: row one
  // leaves top at 2, and row two expects -1.
  struct { std::vector<int> path; IPopupMenu* menu; int topIdx, subIdx; } cases[] = {
      {{2}, &top, 2, -1},
      {{4, 1}, &sub, -1, 1},
      {{}, nullptr, -1, -1},
      {{3}, nullptr, -1, -1},     // a separator
      {{4}, nullptr, -1, -1},     // a submenu heading
      {{9}, nullptr, -1, -1},     // out of range
  };
  for (const auto& c : cases) {
    platform.QueueMenuChoice(c.path);
    EXPECT_EQ(g->CreateIPopupMenu(&top, &anchor), c.menu);
    EXPECT_EQ(top.GetChosenItemIdx(), c.topIdx);
    EXPECT_EQ(sub.GetChosenItemIdx(), c.subIdx);
  }
  const PlatformMenu& shown = platform.MenusShown().at(0).menu;
  ASSERT_EQ(shown.items.size(), 5u);
  EXPECT_TRUE(shown.items[1].checked);
  EXPECT_TRUE(shown.items[3].separator);
  EXPECT_EQ(shown.items[4].submenu.at(1).text, "s1");
  EXPECT_EQ(platform.MenusShown()[0].anchor.T, 488);
}

TEST_F(StockFixture, FileDialogFillsTheFileAndItsFolderOrEmptiesTheFileOnCancel) {
  WDL_String file("Ferromantle"), folder("/old/");
  platform.QueueFilePath("/tmp/presets/a.fxp");
  // Both strings are read before they are written: the file's old text becomes the suggested name
  // and the folder is where the dialog starts.
  g->PromptForFile(&file, 1, &folder, "fxp");
  EXPECT_STREQ(file.Get(), "/tmp/presets/a.fxp");
  EXPECT_STREQ(folder.Get(), "/tmp/presets/");
  EXPECT_EQ(platform.FileDialogs().at(0).suggestedName, "Ferromantle");
  EXPECT_EQ(platform.FileDialogs().at(0).folder, "/old/");
  EXPECT_EQ(platform.FileDialogs().at(0).action, FileAction::Save);
  g->PromptForFile(&file, 0, &folder, "fxp");  // nothing queued: cancel
  EXPECT_STREQ(file.Get(), "");
  // Cancelling keeps the folder of the last accepted file, so the next dialog can start there.
  EXPECT_STREQ(folder.Get(), "/tmp/presets/");
}

}  // namespace
