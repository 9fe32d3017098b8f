/*
 * Covers the preset slots of a plug-in: filling them from the live state or from Base64 text,
 * restoring and changing them, and moving all of them through one bank chunk. The live parameters
 * and the slots are separate, so the tests set the parameters to something else before a restore
 * or a bank read and then look at which side changed. StatePlug counts notices and records
 * parameter changes, which shows when the instance tells its host or itself about a change. The
 * last test covers the pass over the parameters at host start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/plug/Base64.h"
#include "tests/framework/plug/StatePlug.h"

namespace {

ByteChunk StateOf(StatePlug& plug) {
  ByteChunk c;
  plug.SerializeState(&c);
  return c;
}

TEST(PresetSlots, DefaultPresetsTakeTheStateAsItIsThenAndFillSlotsInOrder) {
  StatePlug plug;
  plug.SetAll(1.0);
  // One call stores the same state in two slots, here 0 and 1, so the next call goes on at slot 2.
  EXPECT_TRUE(plug.MakeDefaultPreset("Default", 2));
  plug.SetAll(5.0);
  EXPECT_TRUE(plug.MakeDefaultPreset("Other", 1));
  EXPECT_EQ(plug.GetPreset(0)->mName, "Default");
  EXPECT_EQ(plug.GetPreset(1)->mName, "Default");
  EXPECT_EQ(plug.GetPreset(2)->mName, "Other");
  EXPECT_FALSE(plug.GetPreset(3)->mInitialized);
  EXPECT_EQ(plug.GetPreset(3)->mName, "empty");
  EXPECT_EQ(plug.GetPreset(0)->mChunk.Size(), StatePlug::kStateBytes);
  EXPECT_EQ(plug.GetPreset(2)->mChunk, StateOf(plug));
  // Slot 0 still holds the state from before the second SetAll, so a slot is a snapshot and does
  // not follow the parameters.
  EXPECT_FALSE(plug.GetPreset(0)->mChunk == plug.GetPreset(2)->mChunk);
}

TEST(PresetSlots, BlobIsDecodedIntoAZeroFilledChunkOfTheGivenSize) {
  StatePlug plug;
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  const std::string text = EncodeBase64(bytes, 5);  // ends in "="
  // The text yields only 5 bytes, and the given size of 428 decides how large the chunk is.
  ASSERT_TRUE(plug.MakePresetFromBlob("Blob", text.c_str(), 428));
  const IPreset& p = *plug.GetPreset(0);
  EXPECT_TRUE(p.mInitialized);
  EXPECT_EQ(p.mName, "Blob");
  ASSERT_EQ(p.mChunk.Size(), 428);
  for (int i = 0; i < 428; ++i) EXPECT_EQ(p.mChunk.GetBytes()[i], i < 5 ? bytes[i] : 0) << i;
}

TEST(PresetSlots, NothingIsFilledOnceEverySlotIs) {
  StatePlug plug(2);
  EXPECT_TRUE(plug.MakePresetFromBlob("A", "AAAA", 8));
  EXPECT_TRUE(plug.MakeDefaultPreset("B", 5));  // fills the one slot left
  // False means no slot was free at all; the call above asked for five, got one and still answered
  // true.
  EXPECT_FALSE(plug.MakePresetFromBlob("C", "AAAA", 8));
  EXPECT_FALSE(plug.MakeDefaultPreset("D", 1));
  EXPECT_EQ(plug.Names(), (std::vector<std::string>{"A", "B"}));
}

TEST(PresetSlots, RestoreAppliesTheSlotThenNotifiesAndMakesItCurrent) {
  StatePlug plug;
  plug.FillSlots({"One", "Two"});
  plug.SetAll(99.0);
  ASSERT_TRUE(plug.RestorePreset(0));
  // Slot 0 was filled from a base of 10, and each parameter adds its index: 10 + 3. Slot 1 starts
  // from 20, hence the 23 below.
  EXPECT_EQ(plug.GetParam(3)->Value(), 13.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(plug.mNotices, 1);
  ASSERT_TRUE(plug.RestorePresetByName("Two"));
  EXPECT_EQ(plug.GetParam(3)->Value(), 23.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(plug.mNotices, 2);
}

TEST(PresetSlots, RefusedRestoresChangeNothingAndSendNoNotice) {
  StatePlug plug;
  plug.FillSlots({"Good"});
  // Making the preset succeeds because the size is not checked against the state here; the 100
  // bytes are only found too few when the slot is restored.
  ASSERT_TRUE(plug.MakePresetFromBlob("Short", "AAAA", 100));  // the reader refuses it
  // Choosing the current slot this way neither applies it nor sends a notice, which the zero count
  // at the end relies on.
  plug.SetCurrentPresetIdx(0);
  plug.SetAll(99.0);
  const auto before = plug.Values();
  for (int idx : {1, 2, 20, -1}) EXPECT_FALSE(plug.RestorePreset(idx)) << idx;  // short, empty, outside
  EXPECT_FALSE(plug.RestorePresetByName("Absent"));
  EXPECT_FALSE(plug.RestorePresetByName(nullptr));
  EXPECT_EQ(plug.Values(), before);
  EXPECT_EQ(plug.mNotices, 0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
}

TEST(PresetSlots, ModifyCurrentPresetStoresTheStateAndANonEmptyName) {
  StatePlug plug;
  plug.FillSlots({"A", "B"});
  plug.SetCurrentPresetIdx(1);
  plug.SetAll(70.0);
  // An empty name means "keep the name", but the state is stored all the same.
  plug.ModifyCurrentPreset("");
  EXPECT_EQ(plug.GetPreset(1)->mName, "B");
  EXPECT_EQ(plug.GetPreset(1)->mChunk, StateOf(plug));
  plug.ModifyCurrentPreset("Renamed");
  EXPECT_EQ(plug.GetPreset(1)->mName, "Renamed");
  EXPECT_EQ(plug.GetPreset(0)->mName, "A");
}

// ---- the bank chunk

ByteChunk BankOf(StatePlug& plug) {
  ByteChunk c;
  plug.SerializePresets(&c);
  return c;
}

TEST(BankChunk, RecordsAreNameLengthNameFlagAndTheChunkUnchanged) {
  StatePlug plug(3);
  plug.FillSlots({"Ab", "Cde"});
  const ByteChunk bank = BankOf(plug);
  // Two filled records and an empty one named "empty".
  ASSERT_EQ(bank.Size(), (4 + 2 + 1 + 428) + (4 + 3 + 1 + 428) + (4 + 5 + 1));
  // A filled record starts with a four-byte length, low byte first. For "Ab" that puts the name at
  // 4, the flag at 6 and the state at 7.
  const uint8_t* b = bank.GetBytes();
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 4), 2), "Ab");
  EXPECT_EQ(b[6], 1);
  EXPECT_EQ(0, std::memcmp(b + 7, plug.GetPreset(0)->mChunk.GetBytes(), 428));
  // An unfilled record ends with its flag, and no state follows.
  EXPECT_EQ(b[bank.Size() - 1], 0);
}

TEST(BankChunk, ReadsBackIntoAnotherInstanceFromAnyStartPosition) {
  StatePlug source;
  source.FillSlots({"One", "Two", "Three"});
  ByteChunk padded;
  // 25 integers of 4 bytes give the 100 bytes to skip. A read that started at 0 by mistake would
  // meet a name length of -1.
  for (int i = 0; i < 25; ++i) padded.Put(int32_t{-1});
  padded.PutChunk(BankOf(source));

  StatePlug target;
  target.SetAll(99.0);
  // The answer is a position in the whole chunk, padding included, so a caller can go on reading
  // from there.
  EXPECT_EQ(target.UnserializePresets(&padded, 100), padded.Size());
  for (int i = 0; i < source.NPresets(); ++i) {
    EXPECT_EQ(target.GetPreset(i)->mName, source.GetPreset(i)->mName) << i;
    EXPECT_EQ(target.GetPreset(i)->mInitialized, source.GetPreset(i)->mInitialized) << i;
  }
  EXPECT_EQ(target.GetPreset(2)->mChunk, source.GetPreset(2)->mChunk);
  // The walk leaves the instance in the last filled record's state.
  EXPECT_EQ(target.GetParam(0)->Value(), 30.0);
}

TEST(BankChunk, AShortOrDamagedChunkLeavesTheSlotsFromThatRecordOnAsTheyWere) {
  StatePlug source;
  source.FillSlots({"One", "Two", "Three"});
  const ByteChunk bank = BankOf(source);
  // All three names have three letters or more, but this is the size of the first record, "One",
  // and so the offset at which the second begins.
  const int record = 4 + 3 + 1 + 428;

  struct Case {
    const char* what;
    ByteChunk chunk;
    std::vector<std::string> names;  // the first three slots afterwards
  };
  auto cut = [&](int size) {
    ByteChunk c;
    c.PutBytes(bank.GetBytes(), size);
    return c;
  };
  auto withLength = [&](int32_t length) {
    ByteChunk c = bank;
    // Writes into a copy, so the other cases still get the undamaged bank.
    std::memcpy(c.GetBytes() + record, &length, 4);  // the second record's name length
    return c;
  };
  // The cuts fall inside each part of the second record: 6 bytes in, the length is whole but one
  // letter of "Two" is missing. A length of 0x7fffffff added to an int position would overflow, so
  // it has to be held against the bytes that are left.
  const std::vector<Case> cases = {
      {"ends inside the second state", cut(record + 100), {"One", "B", "C"}},
      {"ends inside the second name", cut(record + 6), {"One", "B", "C"}},
      {"ends after the first record", cut(record), {"One", "B", "C"}},
      {"empty", cut(0), {"A", "B", "C"}},
      {"name length far past the end", withLength(0x7fffffff), {"One", "B", "C"}},
  };
  for (const Case& c : cases) {
    StatePlug target;
    target.FillSlots({"A", "B", "C"});
    const ByteChunk oldSecond = target.GetPreset(1)->mChunk;
    // The answer is -1 even when the first record was already taken over; nothing is rolled back.
    EXPECT_EQ(target.UnserializePresets(&c.chunk, 0), -1) << c.what;
    const auto names = target.Names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), c.names) << c.what;
    // Name and state of a slot change together or not at all, so a record whose name is readable
    // but whose state is cut must leave both.
    EXPECT_EQ(target.GetPreset(1)->mChunk, oldSecond) << c.what;
  }
}

TEST(BankChunk, ANonPositiveNameLengthKeepsTheOldNameAndALongNameIsCut) {
  StatePlug target(2);
  target.FillSlots({"Keep", "Old"});
  ByteChunk bank;
  bank.Put(int32_t{-5});  // no name bytes follow
  const uint8_t unfilled = 0;
  bank.PutBytes(&unfilled, 1);
  const std::string longName(300, 'x');
  bank.Put(static_cast<int32_t>(longName.size()));
  bank.PutBytes(longName.data(), static_cast<int>(longName.size()));
  bank.PutBytes(&unfilled, 1);
  // Reaching the end proves that all 300 name bytes are skipped though fewer are kept; otherwise
  // the flag would be read from the middle of the name.
  EXPECT_EQ(target.UnserializePresets(&bank, 0), bank.Size());
  EXPECT_EQ(target.GetPreset(0)->mName, "Keep");
  // The flag counts even when the name is kept, so a slot that was filled becomes unfilled.
  EXPECT_FALSE(target.GetPreset(0)->mInitialized);
  EXPECT_EQ(target.GetPreset(1)->mName, std::string(IPreset::kMaxNameLength, 'x'));
}

// ---- the host's initialisation pass

TEST(HostInitialize, StopsBeforeTheFirstActionParameter) {
  StatePlug plug;
  plug.OnHostInitialize();
  EXPECT_EQ(plug.mChanged.size(), 63u);
  // Cleared so that the second pass is counted alone. With 59 as the first action parameter, the
  // pass covers 0 to 58.
  plug.mChanged.clear();
  plug.SetFirstActionParam(59);
  plug.OnHostInitialize();
  ASSERT_EQ(plug.mChanged.size(), 59u);
  EXPECT_EQ(plug.mChanged.front(), 0);
  EXPECT_EQ(plug.mChanged.back(), 58);
}

}  // namespace
