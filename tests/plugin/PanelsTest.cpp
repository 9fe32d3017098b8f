/*
 * Drives the plug-in through a TestEditor and checks that three views of a parameter agree: its
 * value (Value), the position of its control (Shown) and whether that control is hidden or grayed.
 * Changes come in as host writes, as presses on controls or as direct ShowPanel calls, and the
 * tests then read the panel, band and solo state the plug-in keeps. Two parameterized suites cover
 * the visibility rule of ControlSettings and the corner frequencies at which bands appear. Each
 * test builds its own objects, so the order of the tests does not matter, but the order of the
 * writes inside a test often does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/plugin/TestEditor.h"

namespace {

// Parameters in no group, used to probe a separate set of registrations.
constexpr int kProbe = kPause;

// One row: the groups an entry is registered in, the arguments of one ShowGroup call, and the
// entry's hidden state before and after it.
struct ShowGroupCase {
  std::vector<int> groups;
  int group;
  bool hide, others;
  // Negative means no exception, so PrintTo leaves it out.
  int except;
  bool hiddenBefore, hiddenAfter;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is described in words
// instead of as raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const ShowGroupCase& c, std::ostream* os) {
  *os << "in groups";
  if (c.groups.empty()) *os << " none";
  for (size_t i = 0; i < c.groups.size(); ++i) *os << (i ? "," : " ") << c.groups[i];
  *os << (c.hide ? ", hide " : ", show ") << c.group << (c.others ? " and others" : "");
  if (c.except >= 0) *os << " except " << c.except;
  *os << (c.hiddenBefore ? ", from hidden" : ", from shown");
}

class ShowGroupRule : public ::testing::TestWithParam<ShowGroupCase> {};

TEST_P(ShowGroupRule, DecidesOneEntry) {
  const ShowGroupCase& c = GetParam();
  TestEditor ed;
  // A local object, separate from the plug-in's own mControlSettings. kProbe is its single entry,
  // so the row alone decides the result.
  ControlSettings cs;
  cs.AddControl(ed.plug, kProbe, c.groups.data(), static_cast<int>(c.groups.size()));
  // Set after AddControl, so that ShowGroup meets exactly the start state the row names.
  ed.ControlOf(kProbe)->Hide(c.hiddenBefore);
  cs.ShowGroup(c.group, c.hide, c.others, c.except);
  EXPECT_EQ(ed.Hidden(kProbe), c.hiddenAfter);
  // Hiding leaves -1 whichever group was hidden; showing leaves the group's number.
  EXPECT_EQ(cs.GetGroup(), c.hide ? -1 : c.group);
}

// The groups of an entry are taken in order. With {5, 3}, show 5 and others, except 3: group 5
// shows the entry, then 3 hides it, so it ends hidden. With {3, 5} the same call hides it first
// and then shows it. The start state is mostly the reverse of the expected one, so that a call
// that did nothing would fail; the rows where both are equal check that nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowGroupRule,
    ::testing::Values(
        ShowGroupCase{{5}, 5, false, true, -1, true, false},     // member shown
        ShowGroupCase{{5}, 5, true, false, -1, false, true},     // member hidden
        ShowGroupCase{{7}, 5, false, true, -1, false, true},     // others hidden
        ShowGroupCase{{7}, 5, true, true, -1, true, false},      // others get the opposite
        ShowGroupCase{{7}, 5, false, false, -1, false, false},   // others untouched
        ShowGroupCase{{7}, 5, false, false, -1, true, true},
        ShowGroupCase{{0, 7}, 5, false, true, -1, true, false},  // group 0 always ends visible
        ShowGroupCase{{5, 0}, 5, true, false, -1, false, false},
        ShowGroupCase{{5, 3}, 5, false, true, 3, false, true},   // the later except decides
        ShowGroupCase{{3, 5}, 5, false, true, 3, true, false},   // the later match decides
        ShowGroupCase{{5}, 5, false, true, 5, false, true},      // except beats an equal group
        ShowGroupCase{{}, 5, false, true, -1, false, true},      // no groups: only "others"
        ShowGroupCase{{}, 5, true, true, -1, true, false},
        ShowGroupCase{{}, 5, false, false, -1, false, false}));

TEST(ControlSettings, StartsAtGroupZeroAndRemembersTheLastShown) {
  ControlSettings cs;
  EXPECT_EQ(cs.GetGroup(), 0);
  cs.ShowGroup(9, false, true, -1);  // a group nobody is in
  EXPECT_EQ(cs.GetGroup(), 9);
}

TEST(Panels, OpenOnTheAdvancedPanelWithSettingsClosed) {
  TestEditor ed;
  EXPECT_EQ(ed.plug->mCurrentPanel, kAdv);
  // -1 is what a hide leaves behind; a ControlSettings nobody has called yet would return 0.
  EXPECT_EQ(ed.plug->mControlSettings.GetGroup(), -1);
  for (int p : {kClipShape, kHarm, kThreshTime, kReleaseTime, kOver, kThreshLink, kAShow})
    EXPECT_FALSE(ed.Hidden(p)) << p;
  // Double only shows while oversampling is on.
  for (int p : {kDouble, kFilterLow, kmsMode, kInColor, kMShow, kEShow, kSettingsPanelShow})
    EXPECT_TRUE(ed.Hidden(p)) << p;
  EXPECT_EQ(ed.Value(kAdv), 1.0);
  EXPECT_EQ(ed.Shown(kAdv), 1.0);
  EXPECT_EQ(ed.Value(kSettingsShow), 0.0);
}

TEST(Panels, SettingsOpenOverTheAdvancedControlsAndLeaveTheTabs) {
  TestEditor ed;
  // Starts from a tab other than the advanced one, so the checks can tell the tab that stays lit
  // from the advanced controls that appear under the settings.
  ed.Press(kMS);
  ed.plug->ShowPanel(kSettingsShow);
  EXPECT_EQ(ed.plug->mCurrentPanel, kSettingsShow);
  for (int p : {kInColor, kClipBypass, kSettingsPanelShow, kClipShape, kAShow}) EXPECT_FALSE(ed.Hidden(p)) << p;
  EXPECT_TRUE(ed.Hidden(kMGain));
  EXPECT_EQ(ed.Shown(kMS), 1.0);  // tab controls not moved
  EXPECT_EQ(ed.Shown(kAdv), 0.0);
  // "Settings Show" off closes exactly the settings group.
  ed.plug->SetParameterFromGUI(kSettingsShow, 0.0);
  EXPECT_TRUE(ed.Hidden(kInColor));
  EXPECT_TRUE(ed.Hidden(kSettingsPanelShow));
  // The advanced controls came in with the settings but stay when these close.
  EXPECT_FALSE(ed.Hidden(kClipShape));
  EXPECT_EQ(ed.plug->mControlSettings.GetGroup(), -1);
}

TEST(Panels, UnknownPanelShowsTheAdvancedOne) {
  TestEditor ed;
  // Leaves the advanced panel first. The editor opens on it, so without this step the test would
  // pass even if ShowPanel(-1) did nothing.
  ed.plug->ShowPanel(kEQ);
  ed.plug->ShowPanel(-1);
  EXPECT_EQ(ed.plug->mCurrentPanel, kAdv);
  EXPECT_FALSE(ed.Hidden(kClipShape));
  EXPECT_TRUE(ed.Hidden(kGainSelect));
  EXPECT_EQ(ed.Shown(kAdv), 1.0);
  EXPECT_EQ(ed.Shown(kEQ), 0.0);
}

TEST(Panels, MidSideModeShowsItsControlsAndRenamesTheChannels) {
  TestEditor ed;
  ed.host.SetParameter(kmsMode, 1.0);
  EXPECT_EQ(ed.plug->mCurrentPanel, kMS);
  EXPECT_STREQ(ed.label[0]->GetTextForPlug(), "M");
  EXPECT_STREQ(ed.label[1]->GetTextForPlug(), "S");
  for (int p : {kMProc, kSProc, kMGain, kSGain, kMsolo, kSsolo, kStereoWidth}) EXPECT_FALSE(ed.Hidden(p)) << p;
  ed.host.SetParameter(kmsMode, 0.0);
  EXPECT_STREQ(ed.label[0]->GetTextForPlug(), "L");
  for (int p : {kMProc, kSProc, kMGain, kSGain, kMsolo, kSsolo}) EXPECT_TRUE(ed.Hidden(p)) << p;
  // The width control stays visible with the mode off, unlike the M and S controls checked above.
  EXPECT_FALSE(ed.Hidden(kStereoWidth));
}

TEST(Panels, TabsShowTheirPanelAndAClickOnTheShownTabKeepsIt) {
  TestEditor ed;
  ed.Press(kEQ);
  EXPECT_EQ(ed.plug->mCurrentPanel, kEQ);
  EXPECT_EQ(ed.plug->mDirtyPanel, kEQ);
  EXPECT_FALSE(ed.Hidden(kEShow));
  EXPECT_TRUE(ed.Hidden(kAShow));
  EXPECT_FALSE(ed.Hidden(kGainSelect));
  EXPECT_EQ(ed.Value(kAdv), 0.0);
  // The shown tab switched off: its value goes to 0, its control stays on.
  ed.plug->SetParameterFromGUI(kEQ, 0.0);
  EXPECT_EQ(ed.plug->mCurrentPanel, kEQ);
  EXPECT_EQ(ed.Value(kEQ), 0.0);
  EXPECT_EQ(ed.Shown(kEQ), 1.0);
}

// The two corners as the host writes them, and whether a low and a high band should exist as a
// result.
struct BandCase {
  double hpf, lpf;
  bool low, high;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << "HPF " << c.hpf << " Hz, LPF " << c.lpf << " Hz"; }

class BandAvailability : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandAvailability, FollowsTheCornersOnTheEqualiserPanel) {
  const BandCase& c = GetParam();
  TestEditor ed;
  ed.host.SetParameter(kFilterLow, c.hpf);
  ed.host.SetParameter(kFilterHigh, c.lpf);
  // Writing a corner brings up the equaliser panel. This must hold before the visibility checks,
  // since band controls are hidden on other panels even when their band exists.
  ASSERT_EQ(ed.plug->mCurrentPanel, kEQ);
  EXPECT_EQ(ed.plug->mHasLowBand, c.low);
  EXPECT_EQ(ed.plug->mHasHighBand, c.high);
  for (int p : {kLowGain, kLowSolo, kLowProcess}) EXPECT_EQ(ed.Hidden(p), !c.low) << p;
  for (int p : {kHighGain, kHiSolo, kHighProcess}) EXPECT_EQ(ed.Hidden(p), !c.high) << p;
  // The mid band is what remains beside a split, so one corner is enough for it: 21 Hz with 20000
  // Hz gives low and mid, while 20 Hz with 20000 Hz gives no bands at all.
  for (int p : {kMidGain, kMidSolo, kMidProcess}) EXPECT_EQ(ed.Hidden(p), !(c.low || c.high)) << p;
  // Off the equaliser panel every band control hides.
  ed.Press(kAdv);
  for (int p : {kLowGain, kMidGain, kHighGain}) EXPECT_TRUE(ed.Hidden(p)) << p;
}

// The rows sit on both sides of each limit: a low band exists at 21.0 Hz but not at 20.9, a high
// band at 19999 Hz but not at 20000.
INSTANTIATE_TEST_SUITE_P(Edges, BandAvailability,
                         ::testing::Values(BandCase{21.0, 20000.0, true, false},
                                           BandCase{20.9, 20000.0, false, false},
                                           BandCase{20.0, 19999.0, false, true},
                                           BandCase{20.0, 20000.0, false, false},
                                           BandCase{300.0, 5000.0, true, true}));

TEST(Panels, AVanishedBandIsResetWithoutTellingTheHost) {
  TestEditor ed;
  // The corner goes first, so that the low band exists when its gain, solo and process switch are
  // set.
  ed.host.SetParameter(kFilterLow, 100.0);
  ed.host.SetParameter(kLowGain, 6.0);
  ed.host.SetParameter(kLowSolo, 1.0);
  ed.host.SetParameter(kLowProcess, 1.0);
  // Proves the solo had reached the engine; otherwise the false expected below would say nothing.
  ASSERT_TRUE(ed.plug->mLowSolo);
  ed.host.SetParameter(kFilterLow, 20.0);
  EXPECT_EQ(ed.Value(kLowGain), 0.0);
  EXPECT_EQ(ed.Value(kLowSolo), 0.0);
  EXPECT_EQ(ed.Value(kLowProcess), 0.0);
  // Controls hold normalized positions, so the knob at 0 dB is compared with GetNormalized(0.0),
  // not with 0.
  EXPECT_EQ(ed.Shown(kLowGain), ed.plug->GetParam(kLowGain)->GetNormalized(0.0));
  // The engine keeps the gain as a linear factor: 0 dB is 10^(0/20) = 1.
  EXPECT_EQ(ed.plug->mLowGain, 1.0);
  EXPECT_FALSE(ed.plug->mLowSolo);
  EXPECT_FALSE(ed.plug->mLowProcess);
}

TEST(Panels, WhileLoadingTheBandsAreLeftAlone) {
  TestEditor ed;
  ed.host.SetParameter(kFilterLow, 100.0);
  ed.host.SetParameter(kLowGain, 6.0);
  // Raised only after the band is set up. The next write would otherwise remove the band and reset
  // its 6 dB, as the test above shows.
  ed.plug->mIsLoading = true;
  ed.host.SetParameter(kFilterLow, 20.0);
  EXPECT_TRUE(ed.plug->mHasLowBand);
  EXPECT_EQ(ed.Value(kLowGain), 6.0);
  EXPECT_FALSE(ed.Hidden(kLowGain));
}

TEST(Panels, SolosExcludeEachOtherOnTheControlsAndParameters) {
  TestEditor ed;
  ed.host.SetParameter(kFilterLow, 100.0);
  ed.host.SetParameter(kMidSolo, 1.0);
  // Drops whatever the set-up writes recorded, so that the check below concerns the low solo's
  // write alone.
  ed.host.ClearEvents();
  ed.host.SetParameter(kLowSolo, 1.0);
  EXPECT_EQ(ed.Shown(kMidSolo), 0.0);
  EXPECT_EQ(ed.Value(kMidSolo), 0.0);
  EXPECT_FALSE(ed.plug->mMidSolo);
  EXPECT_TRUE(ed.host.Events().empty()) << "the host is not told of the solo taken off";
  // The M and S solos exclude each other in the same way, here with the later M taking S off.
  ed.host.SetParameter(kSsolo, 1.0);
  ed.host.SetParameter(kMsolo, 1.0);
  EXPECT_EQ(ed.Shown(kSsolo), 0.0);
  EXPECT_EQ(ed.Value(kSsolo), 0.0);
  EXPECT_FALSE(ed.plug->mSSolo);
  EXPECT_EQ(ed.plug->mDirtyPanel, kMS);
}

TEST(Panels, ASoloSwitchedOffLeavesTheOtherSolosAlone) {
  TestEditor ed;
  ed.host.SetParameter(kFilterLow, 100.0);
  ed.host.SetParameter(kMidSolo, 1.0);
  // Only switching a solo on may clear the others. If a write of 0 did so too, this one would
  // silently end the mid solo.
  ed.host.SetParameter(kLowSolo, 0.0);  // already off: automation writing the same value
  EXPECT_TRUE(ed.plug->mMidSolo);
  EXPECT_EQ(ed.Value(kMidSolo), 1.0);
  EXPECT_EQ(ed.Shown(kMidSolo), 1.0);
}

// Checks both directions, since gray controls or a locked line left over after unlinking would
// keep the user from editing them.
TEST(Panels, LinkGraysTheEndControlsAndLocksItsLine) {
  TestEditor ed;
  ed.host.SetParameter(kLink, 1.0);
  for (int p : {kThreshStop, kReleaseTime, kThreshTime}) EXPECT_TRUE(ed.Grayed(p)) << p;
  EXPECT_TRUE(ed.lines->IsLineHidden(1));
  EXPECT_TRUE(ed.lines->IsLineLocked(1));
  EXPECT_FALSE(ed.lines->IsLineLocked(0));
  ed.host.SetParameter(kLink, 0.0);
  for (int p : {kThreshStop, kReleaseTime, kThreshTime}) EXPECT_FALSE(ed.Grayed(p)) << p;
  EXPECT_FALSE(ed.lines->IsLineHidden(1));
  EXPECT_FALSE(ed.lines->IsLineLocked(1));
}

TEST(Panels, PanelForHistorySlot) {
  const int expected[] = {-1, kEQ, kSettingsShow, -1, -1, kAdv, -1, kMS, -1};
  // Runs one step past the front of the table, where -1 is expected without indexing it, up to 8,
  // its last entry. A wider range needs a longer table.
  for (int group = -1; group <= 8; ++group)
    EXPECT_EQ(PanelForHistorySlot(group), group >= 0 ? expected[group] : -1) << group;
}

}  // namespace
