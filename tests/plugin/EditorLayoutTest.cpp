/*
 * Holds the built editor to fixed figures, first as data and then as pixels. One table gives the
 * order, class, rectangle and parameter of the controls, and the later tests use its index numbers
 * as literals, so a control inserted in the middle shifts them too. The fixture supplies an opened
 * plug-in, its graphics and its host. Tests that click or read pixels first open a HostEditor and
 * tick it, since a tick is what draws and brings a parameter change to the screen. The picture
 * tests draw an image alone and compare the editor's pixels with it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "controls/HLineControl.h"
#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/IMeterRange.h"
#include "controls/ITextVU.h"
#include "controls/IVUFireDisplay.h"
#include "controls/QEX_IKnobControlText.h"
#include "controls/QEX_ITextMSGControl.h"
#include "controls/qexAboutBox.h"
#include "controls/rHx2.h"
#include "controls/vuLines.h"
#include "framework/graphics/IGraphics.h"
#include "tests/plugin/OpenedPlug.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"
#include "plugin/FerromantleIdentity.h"
#include "presets/QEX_IPresetControl.h"

namespace {

// The classes a table row can ask for. Background and panel image stand for the same class in
// IsKind, so swapping those two names in a row would not fail a test.
enum Kind {
  kBackground, kMeter, kBar, kRange, kTrail, kSwitch, kContact, kKnob, kReadout, kHistory,
  kScale, kFader, kLines, kStatus, kLabel, kPresetButton, kPanelImage, kAbout
};

// Compares the dynamic type of the object exactly, so a control of a class derived from the
// expected one does not match, as it would with dynamic_cast.
bool IsKind(IControl* c, Kind k) {
  const std::type_info& t = typeid(*c);
  switch (k) {
    case kBackground:
    case kPanelImage: return t == typeid(IBitmapControl);
    case kMeter: return t == typeid(IMeter);
    case kBar: return t == typeid(IMeterBar);
    case kRange: return t == typeid(IMeterRange);
    case kTrail: return t == typeid(IVUFireDisplay);
    case kSwitch: return t == typeid(ISwitchControl);
    case kContact: return t == typeid(IContactControl);
    case kKnob: return t == typeid(QEX_IKnobControlText);
    case kReadout: return t == typeid(ITextVU);
    case kHistory: return t == typeid(rHx2);
    case kScale: return t == typeid(vuLines);
    case kFader: return t == typeid(IFaderControl);
    case kLines: return t == typeid(HLineControl);
    case kStatus: return t == typeid(QEX_ITextMSGControl);
    case kLabel: return t == typeid(ITextControl);
    case kPresetButton: return t == typeid(QEX_IPresetControl);
    case kAbout: return t == typeid(qexAboutBox);
  }
  // Reached by a Kind that has no case above: such a row fails instead of passing unchecked.
  return false;
}

// A switch-family rectangle: the corner and one frame of the image.
constexpr IRECT At(int x, int y, int w, int h) { return IRECT(x, y, x + w, y + h); }
// Frame sizes of the editor's images.
constexpr int kToggle = 18;

// One expected control: its index in attach order, its class, its rectangle as left, top, right,
// bottom, and its parameter, -1 for none. At(236, 381, 18, 18) becomes {236, 381, 254, 399}.
struct Row {
  int idx;
  Kind kind;
  IRECT rect;
  int param;
};

// The order is part of the contract, because a control attached later lies over the earlier ones
// and gets the click first. Many rows share a rectangle on purpose: the five histories, their
// scale and the threshold lines all sit at {44, 64, 566, 280}, and three panel images at {390,
// 324, 638, 484}.
const Row kLayout[] = {
    {0, kBackground, {0, 0, 720, 504}, -1},
    {1, kMeter, {576, 64, 596, 280}, -1},
    {2, kMeter, {596, 64, 616, 280}, -1},
    {3, kMeter, {658, 64, 682, 280}, -1},
    {4, kMeter, {682, 64, 706, 280}, -1},
    {5, kBar, {576, 64, 596, 280}, -1},
    {6, kBar, {596, 64, 616, 280}, -1},
    {7, kBar, {658, 64, 682, 280}, -1},
    {8, kBar, {682, 64, 706, 280}, -1},
    {9, kMeter, {621, 64, 637, 280}, -1},
    {10, kMeter, {637, 64, 653, 280}, -1},
    {11, kBar, {621, 64, 637, 280}, -1},
    {12, kBar, {637, 64, 653, 280}, -1},
    {13, kRange, {658, 64, 682, 280}, -1},
    {14, kRange, {682, 64, 706, 280}, -1},
    {15, kTrail, {136, 448, 360, 468}, -1},
    {16, kSwitch, At(236, 381, kToggle, kToggle), kLink},
    {17, kSwitch, At(40, 444, kToggle, kToggle), kBypass},
    {18, kSwitch, At(46, 46, 18, 16), kPause},
    {19, kSwitch, At(66, 46, 18, 16), kHistoryReset},
    {20, kSwitch, At(416, 488, 20, 16), kUndo},
    {21, kSwitch, At(437, 488, 20, 16), kRedo},
    {22, kSwitch, At(553, 488, 32, 16), kABCompare},
    {23, kContact, At(588, 488, 32, 16), kABCopy},
    {24, kKnob, {126, 345, 190, 423}, kThreshStart},
    {25, kKnob, {306, 345, 370, 423}, kThreshStop},
    {26, kKnob, {16, 336, 80, 414}, kInGain},
    {27, kKnob, {641, 336, 705, 414}, kOutGain},
    {28, kKnob, {656, 438, 688, 480}, kMix},
    {29, kKnob, {8, 240, 40, 282}, kMeterScale},
    {30, kReadout, {658, 48, 682, 64}, -1},
    {31, kReadout, {682, 48, 706, 64}, -1},
    {32, kReadout, {619, 48, 637, 62}, -1},
    {33, kReadout, {637, 48, 655, 62}, -1},
    {34, kHistory, {44, 64, 566, 280}, -1},
    {35, kHistory, {44, 64, 566, 280}, -1},
    {36, kHistory, {44, 64, 566, 280}, -1},
    {37, kHistory, {44, 64, 566, 280}, -1},
    {38, kHistory, {44, 64, 566, 280}, -1},
    {39, kScale, {44, 64, 566, 280}, -1},
    {40, kScale, {576, 64, 616, 280}, -1},
    {41, kScale, {621, 64, 653, 280}, -1},
    {42, kScale, {658, 64, 706, 280}, -1},
    {43, kFader, {44, 285, 566, 299}, kFadeHorzHx},
    {44, kLines, {44, 64, 566, 280}, -1},
    {45, kStatus, {100, 2, 540, 28}, -1},
    {46, kLabel, {580, 285, 594, 309}, -1},
    {47, kLabel, {599, 285, 613, 309}, -1},
    {48, kPresetButton, {1, 488, 16, 503}, -1},
    {49, kSwitch, At(389, 308, 33, 16), kAdv},
    {50, kSwitch, At(423, 308, 33, 16), kEQ},
    {51, kSwitch, At(456, 308, 33, 16), kMS},
    {52, kPanelImage, At(390, 324, 248, 160), kAShow},
    {53, kPanelImage, At(390, 324, 248, 160), kMShow},
    {54, kPanelImage, At(390, 324, 248, 160), kEShow},
    {55, kKnob, {411, 426, 443, 468}, kHarm},
    {56, kKnob, {411, 354, 443, 396}, kClipShape},
    {57, kKnob, {479, 354, 511, 396}, kThreshTime},
    {58, kKnob, {479, 426, 511, 468}, kReleaseTime},
    {59, kSwitch, At(590, 360, 40, 18), kOver},
    {60, kSwitch, At(593, 435, kToggle, kToggle), kDouble},
    {61, kSwitch, At(538, 388, 40, 18), kThreshLink},
    {62, kKnob, {428, 330, 460, 372}, kFilterLow},
    {63, kKnob, {558, 330, 590, 372}, kFilterHigh},
    {64, kKnob, {396, 402, 428, 444}, kLowGain},
    {65, kKnob, {495, 402, 527, 444}, kMidGain},
    {66, kKnob, {592, 402, 624, 444}, kHighGain},
    {67, kSwitch, At(402, 455, kToggle, kToggle), kLowSolo},
    {68, kSwitch, At(503, 455, kToggle, kToggle), kMidSolo},
    {69, kSwitch, At(598, 455, kToggle, kToggle), kHiSolo},
    {70, kSwitch, At(402, 375, kToggle, kToggle), kLowProcess},
    {71, kSwitch, At(503, 375, kToggle, kToggle), kMidProcess},
    {72, kSwitch, At(598, 375, kToggle, kToggle), kHighProcess},
    {73, kSwitch, At(481, 334, 60, 18), kGainSelect},
    {74, kSwitch, At(549, 46, 24, 16), kSettingsShow},
    {75, kPanelImage, At(356, 2, 190, 224), kSettingsPanelShow},
    {76, kKnob, {432, 25, 464, 67}, kInColor},
    {77, kKnob, {432, 74, 464, 116}, kOutColor},
    {78, kKnob, {432, 172, 464, 214}, kClipColor},
    {79, kKnob, {432, 123, 464, 165}, kThreshColor},
    {80, kKnob, {492, 25, 524, 67}, kInSmooth},
    {81, kKnob, {492, 74, 524, 116}, kOutSmooth},
    {82, kKnob, {492, 172, 524, 214}, kClipSmooth},
    {83, kSwitch, At(370, 45, kToggle, kToggle), kInBypass},
    {84, kSwitch, At(370, 143, kToggle, kToggle), kThreshBypass},
    {85, kSwitch, At(370, 94, kToggle, kToggle), kOutBypass},
    {86, kSwitch, At(370, 193, kToggle, kToggle), kClipBypass},
    {87, kKnob, {565, 390, 597, 432}, kStereoWidth},
    {88, kKnob, {399, 390, 431, 432}, kMGain},
    {89, kKnob, {477, 390, 509, 432}, kSGain},
    {90, kSwitch, At(408, 347, kToggle, kToggle), kMProc},
    {91, kSwitch, At(484, 347, kToggle, kToggle), kSProc},
    {92, kSwitch, At(408, 451, kToggle, kToggle), kMsolo},
    {93, kSwitch, At(484, 451, kToggle, kToggle), kSsolo},
    {94, kSwitch, At(572, 347, kToggle, kToggle), kmsMode},
    {95, kAbout, At(2, 2, 240, 184), -1},
};

using EditorFixture = OpenedPlug;

TEST_F(EditorFixture, NinetySixControlsInTheirOrder) {
  // Fatal on a wrong count, so that the loop below never asks for a control past the end.
  ASSERT_EQ(g->GetNControls(), 96);
  ASSERT_EQ(std::size(kLayout), 96u);
  for (const Row& r : kLayout) {
    SCOPED_TRACE(r.idx);
    IControl* c = g->GetControl(r.idx);
    EXPECT_TRUE(IsKind(c, r.kind)) << typeid(*c).name();
    EXPECT_EQ(*c->GetRECT(), r.rect);
    EXPECT_EQ(c->ParamIdx(), r.param);
  }
  // The plug-in finds these two readouts by number rather than by pointer, so the numbers have to
  // move together with rows 30 and 31.
  EXPECT_EQ(plug->mOutReadoutIdx[0], 30);
  EXPECT_EQ(plug->mOutReadoutIdx[1], 31);
}

// Compares addresses, so a pointer to another control of the same class fails too. For the longer
// runs of meters, bars and histories only the first and last entries are checked.
TEST_F(EditorFixture, KeptPointersAreTheControlsAtTheirPlaces) {
  // Array order is not always attach order: mScale[1] is control 42, while mScale[2] and mScale[3]
  // are 40 and 41. The range knobs skip controls 26 and 28, which are In Gain and Mix.
  const std::vector<std::pair<IControl*, int>> kept = {
      {plug->mMeter[0], 1},       {plug->mMeter[3], 4},        {plug->mMeterBar[0], 5},
      {plug->mMeterBar[3], 8},    {plug->mGrMeter[0], 9},      {plug->mGrMeter[1], 10},
      {plug->mGrMeterBar[0], 11}, {plug->mGrMeterBar[1], 12},  {plug->mMeterRange[0], 13},
      {plug->mMeterRange[1], 14}, {plug->mFireDisplay, 15},    {plug->mRangeKnob[0], 24},
      {plug->mRangeKnob[1], 25},  {plug->mRangeKnob[2], 27},   {plug->mRangeKnob[3], 29},
      {plug->mGrReadout[0], 32},  {plug->mGrReadout[1], 33},   {plug->mHistory[0], 34},
      {plug->mHistory[4], 38},    {plug->mScale[0], 39},       {plug->mScale[2], 40},
      {plug->mScale[3], 41},      {plug->mScale[1], 42},       {plug->mThreshLines, 44},
      {plug->mChannelLabel[0], 46}, {plug->mChannelLabel[1], 47},
      {plug->mPresetControl, 48},
  };
  for (const auto& [ptr, idx] : kept) EXPECT_EQ(ptr, g->GetControl(idx)) << idx;
}

TEST_F(EditorFixture, DisplaysAreBuiltWithTheirModes) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(plug->mMeter[i]->mInverted) << i;
    EXPECT_EQ(plug->mMeterBar[i]->mThickness, 4) << i;
    // The meter holds the address of the plug-in's own variable, not a copy of its value. The two
    // level pointers of the range meters below are compared in the same way.
    EXPECT_EQ(plug->mMeter[i]->mRangeLo, &plug->mDisplayLo);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(plug->mGrMeter[i]->mInverted) << i;
    EXPECT_EQ(plug->mGrMeterBar[i]->mThickness, 2) << i;
    EXPECT_TRUE(plug->mGrReadout[i]->mCompact && plug->mGrReadout[i]->mGainReduction) << i;
    EXPECT_FALSE(plug->mGrReadout[i]->mShowSign) << i;
    EXPECT_EQ(plug->mMeterRange[i]->mUpperLevel, &plug->mSlowPeak[i]);
    EXPECT_EQ(plug->mMeterRange[i]->mLowerLevel, &plug->mRms[i]);
    EXPECT_EQ(plug->mMeterRange[i]->mInset, 6);
  }
  // The static_cast checks nothing at run time; it relies on controls 30 and 31 being ITextVU,
  // which the table test establishes.
  for (int idx : {30, 31}) EXPECT_TRUE(static_cast<ITextVU*>(g->GetControl(idx))->mShowSign);
  // Histories 2 and 3 are drawn as lines and the others are not; history 4 alone is inverted, as
  // the gain reduction meters are.
  const bool lineMode[5] = {false, false, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(plug->mHistory[i]->mLineMode, lineMode[i]) << i;
    EXPECT_EQ(plug->mHistory[i]->mInverted, i == 4) << i;
    EXPECT_EQ(plug->mHistory[i]->mTimeParam, kFadeHorzHx) << i;
  }
  // The tick fractions: history, output, input, gain reduction.
  const double ticks[4] = {0.85, 0.4, 0.3, 0.3};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(plug->mScale[i]->mTickFraction, ticks[i]) << i;
  // Fatal, because the lines are read by index right after it.
  ASSERT_EQ(plug->mThreshLines->NLines(), 2);
  EXPECT_EQ(plug->mThreshLines->LineParam(0), kThreshStart);
  EXPECT_EQ(plug->mThreshLines->LineParam(1), kThreshStop);
  // The table lists this control with parameter -1, yet its lines name two parameters. Only that
  // of the second line is in the auxiliary list.
  EXPECT_EQ(plug->mThreshLines->NAuxParams(), 1);
  EXPECT_EQ(plug->mThreshLines->GetAuxParamIdx(0), kThreshStop);
  EXPECT_STREQ(plug->mChannelLabel[0]->GetTextForPlug(), "L");
  EXPECT_STREQ(plug->mChannelLabel[1]->GetTextForPlug(), "R");
}

TEST_F(EditorFixture, RangeKnobsListedInOrderWithTwoSetsEach) {
  struct Expect {
    int param;
    const char* second;
    double min, max;
  };
  // Same order as the mRangeKnob array. The figures are those of the second range set; of the
  // first, only the name is checked.
  const Expect rows[4] = {{kThreshStart, "Mastering", -10, 0},
                          {kThreshStop, "Mastering", -10, 0},
                          {kOutGain, "Fine Detail", -3, 3},
                          {kMeterScale, "Fine Detail", -10, -0.5}};
  // The vector and the mRangeKnob array have to name the same four knobs in the same order; the
  // size is checked first because the loop indexes the vector.
  ASSERT_EQ(plug->mRangeKnobs.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    QEX_IKnobControlText* k = plug->mRangeKnobs[static_cast<size_t>(i)];
    EXPECT_EQ(k, plug->mRangeKnob[i]);
    EXPECT_EQ(k->ParamIdx(), rows[i].param);
    ASSERT_EQ(k->NRangeSets(), 2);
    EXPECT_EQ(k->GetRangeSet(0).mName, "Default Values");
    EXPECT_EQ(k->GetRangeSet(1).mName, rows[i].second);
    EXPECT_DOUBLE_EQ(k->GetRangeSet(1).mMin, rows[i].min);
    EXPECT_DOUBLE_EQ(k->GetRangeSet(1).mMax, rows[i].max);
    // A freshly built knob starts on its default set, although it has a second one to change to.
    EXPECT_EQ(k->CurrentSet(), 0);
    EXPECT_TRUE(k->HasRangeSets());
  }
}

TEST_F(EditorFixture, EditorHandedOverWithUndoHookAndStrictDrawing) {
  EXPECT_TRUE(g->mRecordUndo);
  // The cast turns the member's address into that of its IUndoRecorder base, the type in which the
  // graphics keeps it, so both sides compare as the same pointer type.
  EXPECT_EQ(g->mUndo, static_cast<IUndoRecorder*>(&plug->mUndo));
  EXPECT_TRUE(g->GetStrictDrawing());
  EXPECT_STREQ(g->GetBundleID(), FerromantleIdentity::kBundleID);
  EXPECT_EQ(g->Width(), 720);
  EXPECT_EQ(g->Height(), 504);
  EXPECT_EQ(g->FPS(), 30);
  // Thresh Color keeps its stored value below its range through the build.
  EXPECT_EQ(plug->GetParam(kThreshColor)->Value(), 0.0);
}

// Showing a group alone shows its panel background and hides the others.
TEST_F(EditorFixture, PanelBackgroundsJoinTheirGroups) {
  // Controls 52, 53 and 54 share one rectangle, so two of them visible at once would cover each
  // other.
  const int backgrounds[] = {52, 53, 54, 75};
  const std::pair<int, int> groups[] = {
      {kGroupAdv, 52}, {kGroupMS, 53}, {kGroupEQ, 54}, {kGroupSettings, 75}};
  for (const auto& [group, shown] : groups) {
    plug->mControlSettings.ShowGroup(group, false, true, -1);
    // All four are checked in every round, so the panel shown in the round before must have been
    // hidden again: 52 is visible in the first round and hidden in the second.
    for (int idx : backgrounds)
      EXPECT_EQ(g->GetControl(idx)->IsHidden(), idx != shown) << "group " << group << ", " << idx;
  }
}

TEST_F(EditorFixture, AboutCardLinkBecomesControl96OnFirstDraw) {
  HostEditor editor(host);
  ASSERT_TRUE(editor.Open());
  // Opening the window alone adds nothing; the link appears with the first tick. It goes behind
  // the last table row, so the indices of the table stay valid.
  EXPECT_EQ(g->GetNControls(), 96);
  editor.Tick();
  ASSERT_EQ(g->GetNControls(), 97);
  EXPECT_EQ(typeid(*g->GetControl(96)), typeid(IURLControl));
  EXPECT_EQ(*g->GetControl(96)->GetRECT(), IRECT(7, 158, 179, 178));
}

// Where clicks land, on each panel: the threshold lines take the whole
// history unless a visible control attached after them covers the point.
TEST_F(EditorFixture, ClickRoutingOverTheHistory) {
  HostEditor editor(host);
  ASSERT_TRUE(editor.Open());
  editor.Tick();
  struct Probe {
    int x, y, idx;
  };
  // Right and bottom edges are exclusive: (565, 279) is the last point of the history, whose
  // rectangle ends at 566 and 280. One pixel left of it, (43, 100) falls through to the
  // background. (440, 100) lies in the rectangle of knob 77, which takes no click while its panel
  // is hidden. The closed card answers at (50, 14) but not at (10, 170).
  const std::vector<Probe> closed = {
      {44, 64, 44}, {565, 279, 44}, {300, 170, 44}, {400, 100, 44}, {440, 100, 44},
      {43, 100, 0}, {300, 290, 43}, {10, 250, 29}, {50, 14, 95}, {10, 170, 0}};
  for (const Probe& p : closed) EXPECT_EQ(g->GetMouseControlIdx(p.x, p.y), p.idx) << p.x << "," << p.y;

  host.SetParameter(kSettingsShow, 1.0);
  editor.Tick();
  // The panel spans 356 to 546 across and 2 to 226 down, so (545, 225) is its last point and (546,
  // 226) already belongs to the threshold lines. Knob 76 and switch 83 come after the panel image
  // and win over it.
  const std::vector<Probe> settings = {
      {400, 100, 75}, {440, 40, 76}, {375, 50, 83}, {300, 170, 44}, {545, 225, 75}, {546, 226, 44}};
  for (const Probe& p : settings)
    EXPECT_EQ(g->GetMouseControlIdx(p.x, p.y), p.idx) << "settings " << p.x << "," << p.y;

  host.SetParameter(kSettingsShow, 0.0);
  host.SetParameter(kAdv, 1.0);
  editor.Tick();
  EXPECT_EQ(g->GetMouseControlIdx(400, 100), 44) << "settings closed by a tab";

  // This point belongs to the closed card, and clicking it opens the card.
  editor.Click(50, 14);
  editor.Tick();
  // The open card takes clicks far outside its own rectangle, even at (700, 500). Only the link,
  // attached after it, gets its own.
  const std::vector<Probe> about = {{300, 170, 95}, {400, 100, 95}, {10, 170, 96}, {700, 500, 95}};
  for (const Probe& p : about)
    EXPECT_EQ(g->GetMouseControlIdx(p.x, p.y), p.idx) << "about " << p.x << "," << p.y;
  editor.Click(10, 170);
  // Exactly one address must have been opened, and the check is fatal because the next line reads
  // the first entry.
  ASSERT_EQ(editor.Platform().URLsOpened().size(), 1u);
  EXPECT_EQ(editor.Platform().URLsOpened()[0], FerromantleIdentity::kProductPageURL);
  editor.Click(300, 170);
  editor.Tick();
  EXPECT_EQ(g->GetMouseControlIdx(300, 170), 44) << "closed again";
}

// ---- pictures

// Renders an image alone, as the editor draws it, to compare with.
struct Reference {
  std::unique_ptr<IGraphics> g;
  // The image is placed at the origin, so w and h should be its full size and pixel (x, y) here is
  // pixel (x, y) of the image. The timer call draws it before anyone reads a pixel.
  Reference(int id, const char* name, int w, int h) : g(std::make_unique<IGraphics>(nullptr, w, h)) {
    IBitmap b = g->LoadIBitmap(id, name, 1);
    g->AttachControl(new IBitmapControl(nullptr, 0, 0, -1, &b, IChannelBlend::kBlendCopy));
    g->OpenWindow();
    g->OnTimer();
  }
};

// Compares the four bytes of a pixel one by one and allows each a difference of 2: 0x10 against
// 0x12 passes, 0x10 against 0x13 does not. Comparing whole integers would weigh the upper bytes
// far more than the lowest.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 2)
      return false;
  return true;
}

// Compares every third pixel of the image placed at (x0, y0) that no
// visible control drawn after it (index above `below`) covers; knob value
// texts reach a little beyond their knobs. Answers the mismatches and
// counts the pixels compared.
int Mismatches(IGraphics& g, int below, const Reference& ref, int x0, int y0, int& compared) {
  std::vector<IRECT> cover;
  // Controls beneath the image are left out of the cover list, so the image is expected to hide
  // whatever they draw.
  for (int i = below + 1; i < g.GetNControls(); ++i) {
    IControl* c = g.GetControl(i);
    if (c->IsHidden()) continue;
    const IRECT r = *c->GetRECT();
    // Grows the rectangle by 14 pixels at the sides and 2 above and below: knob 76 at {432, 25,
    // 464, 67} excludes {418, 23, 478, 69}.
    cover.push_back(IRECT(r.L - 14, r.T - 2, r.R + 14, r.B + 2));
  }
  int bad = 0;
  // Set here, so the count covers this call alone, whatever the caller passed in.
  compared = 0;
  for (int y = 0; y < ref.g->Height(); y += 3) {
    for (int x = 0; x < ref.g->Width(); x += 3) {
      bool covered = false;
      for (const IRECT& r : cover) covered = covered || r.Contains(x0 + x, y0 + y);
      if (covered) continue;
      ++compared;
      if (!Near(g.GetPixel(x0 + x, y0 + y), ref.g->GetPixel(x, y))) {
        ++bad;
        // Does not stop the test, so one run lists every pixel that differs and the caller still
        // gets the total.
        ADD_FAILURE() << "at " << x0 + x << "," << y0 + y << std::hex << " shows "
                      << g.GetPixel(x0 + x, y0 + y) << ", the image " << ref.g->GetPixel(x, y);
      }
    }
  }
  return bad;
}

// One picture to compare. Position and size have to agree with the table row of imageIdx, because
// they place the reference over the editor.
struct PanelCase {
  const char* name;
  int param;        // switched on by the host; -1 none
  int imageIdx;     // the control that shows the image
  int id;
  const char* file;
  int x, y, w, h;
};

TEST_F(EditorFixture, EachPanelShowsItsImageWhereNoControlCoversIt) {
  // The ADV case switches nothing on, so it also requires that panel to be the one visible in a
  // newly opened editor.
  const PanelCase cases[] = {
      {"adv", -1, 52, 119, "resources/img/back_ADV.png", 390, 324, 248, 160},
      {"eq", kEQ, 54, 120, "resources/img/back_EQ.png", 390, 324, 248, 160},
      {"ms", kMS, 53, 121, "resources/img/back_MS.png", 390, 324, 248, 160},
      {"settings", kSettingsShow, 75, 110, "resources/img/settings.png", 356, 2, 190, 224},
      {"background", -1, 0, 104, "resources/img/background.png", 0, 0, 720, 504},
  };
  for (const PanelCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    // A host of its own for each case, so that a panel switched on for one case is not still open
    // in the next.
    PluginHost h(MakePlug);
    ASSERT_TRUE(h.Open());
    h.Initialize();
    if (pc.param >= 0) h.SetParameter(pc.param, 1.0);
    HostEditor editor(h);
    ASSERT_TRUE(editor.Open());
    editor.Tick(3);
    // The graphics of this case's plug-in, not the fixture's g, which belongs to another instance.
    IGraphics& eg = *h.Plug()->GetGUI();
    EXPECT_FALSE(eg.GetControl(pc.imageIdx)->IsHidden());
    const Reference ref(pc.id, pc.file, pc.w, pc.h);
    int compared = 0;
    EXPECT_EQ(Mismatches(eg, pc.imageIdx, ref, pc.x, pc.y, compared), 0);
    // Without this the case would pass with nothing compared if the cover took the whole image. A
    // 248 by 160 panel offers 83 by 54 sample points, 4482, before covered ones are dropped.
    EXPECT_GT(compared, 200);
  }
}

TEST_F(EditorFixture, OpenAboutCardCoversTheHistory) {
  HostEditor editor(host);
  ASSERT_TRUE(editor.Open());
  editor.Tick();
  const Reference card(127, "resources/img/about.png", 240, 184);
  const Reference background(104, "resources/img/background.png", 720, 504);
  // Inside the card, clear of the lines the box writes over it.
  const int probes[][2] = {{10, 60}, {200, 130}, {120, 150}, {230, 40}};
  // The card must be absent first: a probe where the closed editor already looked like the card
  // would prove nothing after the click. The card sits at (2, 2), so probe (10, 60) reads editor
  // pixel (12, 62).
  for (const auto& p : probes)
    EXPECT_FALSE(Near(g->GetPixel(2 + p[0], 2 + p[1]), card.g->GetPixel(p[0], p[1])))
        << "closed " << p[0] << "," << p[1];
  editor.Click(50, 14);
  editor.Tick();
  for (const auto& p : probes)
    EXPECT_TRUE(Near(g->GetPixel(2 + p[0], 2 + p[1]), card.g->GetPixel(p[0], p[1])))
        << "open " << p[0] << "," << p[1];
  // A click well outside the card closes it, as the open card takes clicks there too.
  editor.Click(600, 400);
  editor.Tick();
  // Pixel (6, 6) lies inside the card's rectangle, so seeing the background there shows that the
  // card is gone and the area was drawn again.
  EXPECT_TRUE(Near(g->GetPixel(6, 6), background.g->GetPixel(6, 6)));
}

}  // namespace
