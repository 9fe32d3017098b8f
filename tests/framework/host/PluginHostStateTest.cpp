/*
 * Checks how a host initialises a plug-in, carries its state to another instance through a
 * dictionary or a file, and selects presets. MakeStatePlug gives each host its own identically
 * prepared instance, so a difference between two hosts comes from the test's own steps. PlugOf
 * reaches behind the host to read what the plug-in recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/host/PluginHost.h"
#include "tests/framework/plug/StatePlug.h"

namespace {

// A plug-in as a factory makes it: three filled slots out of 20, action
// parameters from 59 on.
IPlugBase* MakeStatePlug() {
  auto* plug = new StatePlug();
  plug->FillSlots({"Alpha", "Beta", "Gamma"});
  plug->SetAll(0.0);
  plug->SetFirstActionParam(59);
  return plug;
}

// The cast holds only for hosts built with MakeStatePlug, and only while the host is open.
StatePlug& PlugOf(PluginHost& host) { return *static_cast<StatePlug*>(host.Plug()); }

TEST(PluginHostState, InitialisationAppliesEveryParameterBeforeTheActions) {
  PluginHost host(MakeStatePlug);
  ASSERT_TRUE(host.Open());
  host.Initialize();
  const std::vector<int>& changed = PlugOf(host).mChanged;
  // Parameters 0 to 58 are announced, in index order; 59 is the first action parameter and is left
  // out.
  ASSERT_EQ(changed.size(), 59u);
  for (int i = 0; i < 59; ++i) EXPECT_EQ(changed[static_cast<size_t>(i)], i);
}

TEST(PluginHostState, StateSavedByOneInstanceRestoresInAnother) {
  PluginHost a(MakeStatePlug), b(MakeStatePlug);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  ASSERT_TRUE(a.ChoosePreset("Beta"));
  // Moves one value away from the "Beta" preset, so the restored state has to carry the edited
  // value as well as the preset index.
  a.SetParameter(4, -12.5);
  HostStateDictionary dict;
  ASSERT_TRUE(a.SaveState(dict));
  ASSERT_TRUE(b.RestoreState(dict));
  for (int i = 0; i < 47; ++i) EXPECT_EQ(b.GetParameter(i), a.GetParameter(i)) << i;
  EXPECT_EQ(b.CurrentPreset(), 1);

  // A refused state reports failure and changes nothing.
  dict["data"].resize(100);
  const auto before = PlugOf(b).Values();
  EXPECT_FALSE(b.RestoreState(dict));
  EXPECT_EQ(PlugOf(b).Values(), before);
}

TEST(PluginHostState, StateFileHoldsTheChunkAndRefusesWhatThePlugInRefuses) {
  TempFolder folder;
  PluginHost a(MakeStatePlug), b(MakeStatePlug);
  ASSERT_TRUE(a.Open());
  ASSERT_TRUE(b.Open());
  a.SetParameter(10, 33.0);
  const std::string path = folder.File("state.bin");
  ASSERT_TRUE(a.SaveStateToFile(path));
  EXPECT_EQ(ReadAll(path).size(), static_cast<size_t>(StatePlug::kStateBytes));
  ASSERT_TRUE(b.RestoreStateFromFile(path));
  EXPECT_EQ(b.GetParameter(10), 33.0);

  // Differs from the 33.0 in the file, so a refused load that still applied something would show.
  b.SetParameter(10, 1.0);
  std::vector<uint8_t> bytes = ReadAll(path);
  bytes.pop_back();
  WriteAll(path, bytes);
  EXPECT_FALSE(b.RestoreStateFromFile(path));
  EXPECT_FALSE(b.RestoreStateFromFile(folder.File("missing")));
  EXPECT_EQ(b.GetParameter(10), 1.0);
}

TEST(PluginHostState, PresetsAreListedAndChosenByNameOrIndex) {
  PluginHost host(MakeStatePlug);
  ASSERT_TRUE(host.Open());
  EXPECT_EQ(host.ListPresets(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  ASSERT_TRUE(host.ChoosePreset("Gamma"));
  EXPECT_EQ(host.CurrentPreset(), 2);
  EXPECT_EQ(host.GetParameter(1), 31.0);
  ASSERT_TRUE(host.ChoosePreset(0));
  EXPECT_EQ(host.GetParameter(1), 11.0);
  // One notice for each of the two successful choices.
  EXPECT_EQ(PlugOf(host).mNotices, 2);
  EXPECT_FALSE(host.ChoosePreset("Delta"));
  // Index 3 is one past the last of the three presets.
  EXPECT_FALSE(host.ChoosePreset(3));
  EXPECT_EQ(host.CurrentPreset(), 0);
}

}  // namespace
