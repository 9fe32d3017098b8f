/*
 * Carries a plug-in's state and preset name from one StatePlug to another through a
 * HostStateDictionary, whose "data" entry holds the serialized state and whose "name" entry holds
 * the preset's characters. WriteClassInfo fills the dictionary; the tests then pass it on whole or
 * damaged to ReadClassInfo and compare values, current preset and counters on the receiving side.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/framework/plug/StatePlug.h"

namespace {

TEST(ClassInfo, StateWrittenByOneInstanceRestoresInAnother) {
  StatePlug source;
  source.FillSlots({"First", "Second"});
  source.SetCurrentPresetIdx(1);
  source.SetAll(-40.0);
  HostStateDictionary dict;
  ASSERT_TRUE(source.WriteClassInfo(dict));
  // The name is stored as bare characters, with no terminating zero.
  EXPECT_EQ(dict.at("name"), (std::vector<uint8_t>{'S', 'e', 'c', 'o', 'n', 'd'}));
  ByteChunk state;
  source.SerializeState(&state);
  EXPECT_EQ(dict.at("data"), std::vector<uint8_t>(state.GetBytes(), state.GetBytes() + state.Size()));

  StatePlug target;
  target.FillSlots({"First", "Second"});
  ASSERT_TRUE(target.ReadClassInfo(dict));
  EXPECT_EQ(target.Values(), source.Values());
  // The named preset becomes current without being applied or notified.
  EXPECT_EQ(target.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(target.mNotices, 0);
  EXPECT_EQ(target.mReads, 1);
}

TEST(ClassInfo, OnlyAPositiveReaderAnswerCountsAndARefusalChangesNothing) {
  StatePlug source;
  HostStateDictionary good;
  source.SetAll(-40.0);
  ASSERT_TRUE(source.WriteClassInfo(good));
  // This is slot 1 in the targets below, which start on slot 0, so a name taken over before the
  // data is refused would show.
  good["name"] = {'B'};

  struct Case {
    const char* what;
    HostStateDictionary dict;
  };
  auto withData = [&](std::vector<uint8_t> data) {
    HostStateDictionary d = good;
    d["data"] = std::move(data);
    return d;
  };
  std::vector<uint8_t> cut = good.at("data");
  cut.resize(cut.size() - 8);
  const std::vector<Case> cases = {
      {"no data entry", {{"name", {'B'}}}},
      {"empty data", withData({})},
      {"truncated data", withData(cut)},
      {"nothing at all", {}},
  };
  for (const Case& c : cases) {
    StatePlug target;
    target.FillSlots({"A", "B"});
    target.SetCurrentPresetIdx(0);
    target.SetAll(7.0);
    const auto before = target.Values();
    EXPECT_FALSE(target.ReadClassInfo(c.dict)) << c.what;
    EXPECT_EQ(target.Values(), before) << c.what;
    EXPECT_EQ(target.GetCurrentPresetIdx(), 0) << c.what;
  }
  // An unknown name leaves the current preset; the data still counts.
  HostStateDictionary unknown = good;
  unknown["name"] = {'Z'};
  StatePlug target;
  target.FillSlots({"A", "B"});
  EXPECT_TRUE(target.ReadClassInfo(unknown));
  // Slot 0 is where the target stood before the read.
  EXPECT_EQ(target.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(target.GetParam(0)->Value(), -40.0);
}

}  // namespace
