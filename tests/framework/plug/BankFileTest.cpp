/*
 * Saves and loads preset banks and checks the files byte by byte. A bank holds either one chunk of
 * preset records ("FBCh"), which SaveBankAsFXB writes, or a list of parameter programs ("FxBk"),
 * which ParamsBank builds by hand. Saved and Load pass the bytes through files in a temporary
 * folder, so a test can alter a bank between the two. A bank that loads gives a single notice,
 * while a refused one must leave values, presets, current index and notice count as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/framework/plug/StatePlug.h"

namespace {

// The lengths of these names enter the file size checked below: together they have 216 characters.
const std::vector<std::string> kFactoryNames = {
    "Default",          "Bass Grit",          "Master-Brickwall", "Drums-Kick",
    "Drums-Overhead",   "Drums-Room Reverse Smack", "Vocals",     "Master1-FREQ",
    "Master2-MS-FREQ",  "Vocals1-FREQ",       "Bass Grit1-FREQ",  "Drum Mix-FREQ",
    "Stomp Box (Hard)-FREQ", "Stomp Box (Soft)-FREQ", "Stomp Box (Fuzz)-FREQ"};

class BankFile : public testing::Test {
 protected:
  void SetUp() override {
    plug.FillSlots(kFactoryNames);
    // Leaves only the 15 filled slots, so the bank's preset count equals the number of names.
    plug.PruneUninitializedPresets();
    plug.SetCurrentPresetIdx(3);
  }
  std::vector<uint8_t> Saved() {
    const std::string path = folder.File("saved.fxb");
    // Uses EXPECT because the ASSERT macros of GoogleTest return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(plug.SaveBankAsFXB(path.c_str()));
    return ReadAll(path);
  }
  bool Load(StatePlug& target, const std::vector<uint8_t>& file) {
    const std::string path = folder.File("in.fxb");
    WriteAll(path, file);
    return target.LoadBankFromFXB(path.c_str());
  }
  // A bank of count "FxCk" programs; program k holds normalised 0.1 (k + 1)
  // everywhere and is named "Pk".
  static std::vector<uint8_t> ParamsBank(int count, int current) {
    // The bank header takes 156 bytes and each program 56 + 63 * 4 = 308, so program k starts at
    // 156 + 308 k. Numbers are stored big-endian. The size fields at offset 4 stay zero, and such
    // a bank is still accepted.
    std::vector<uint8_t> f(156, 0);
    std::memcpy(f.data(), "CcnK", 4);
    std::memcpy(f.data() + 8, "FxBk", 4);
    PutBigEndianAt(f, 12, 2);
    PutBigEndianAt(f, 16, StatePlug::kUniqueId);
    PutBigEndianAt(f, 24, static_cast<uint32_t>(count));
    // A negative index wraps to a large unsigned number here, -4 to 0xFFFFFFFC, and tests how the
    // loader treats an index below zero.
    PutBigEndianAt(f, 28, static_cast<uint32_t>(current));
    for (int k = 0; k < count; ++k) {
      std::vector<uint8_t> p(56 + 63 * 4, 0);
      std::memcpy(p.data(), "CcnK", 4);
      std::memcpy(p.data() + 8, "FxCk", 4);
      PutBigEndianAt(p, 12, 1);
      PutBigEndianAt(p, 16, StatePlug::kUniqueId);
      PutBigEndianAt(p, 24, 63);
      const std::string name = "P" + std::to_string(k);
      // Copied without a terminator; the zero fill ends the name, which has to be shorter than the
      // 28 bytes left in the header.
      std::memcpy(p.data() + 28, name.data(), name.size());
      // Stays within 0 to 1 only for counts up to 10.
      const float v = 0.1f * static_cast<float>(k + 1);
      uint32_t bits;
      // Copies the float's bit pattern, which can then be written big-endian like any other 32-bit
      // number.
      std::memcpy(&bits, &v, 4);
      for (int i = 0; i < 63; ++i) PutBigEndianAt(p, 56 + 4 * static_cast<size_t>(i), bits);
      f.insert(f.end(), p.begin(), p.end());
    }
    return f;
  }

  TempFolder folder;
  StatePlug plug;
};

TEST_F(BankFile, LayoutOfThe6879ByteBankOfFifteenPresets) {
  const std::vector<uint8_t> f = Saved();
  // Each record takes 4 + name + 1 + 428 bytes, so 15 records need 15 * 433 + 216 = 6711. With the
  // 168 bytes in front of them the file comes to 6879.
  ASSERT_EQ(f.size(), 6879u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "CcnK");
  EXPECT_EQ(BigEndianAt(f, 4), 6879u);
  EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 12), "FBCh");
  EXPECT_EQ(BigEndianAt(f, 12), 2u);
  EXPECT_EQ(BigEndianAt(f, 16), 0x35313476u);
  EXPECT_EQ(BigEndianAt(f, 20), 20303u);
  EXPECT_EQ(BigEndianAt(f, 24), 15u);
  EXPECT_EQ(BigEndianAt(f, 28), 3u);
  for (size_t i = 32; i < 156; ++i) EXPECT_EQ(f[i], 0) << i;
  // Counts what follows this field: the 8-byte chunk header and 6711 bytes of records.
  EXPECT_EQ(BigEndianAt(f, 156), 6719u);
  const std::vector<uint8_t> header = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 160, f.begin() + 168), header);
  ByteChunk records;
  plug.SerializePresets(&records);
  ASSERT_EQ(records.Size(), 6711);
  EXPECT_EQ(0, std::memcmp(f.data() + 168, records.GetBytes(), 6711));
}

TEST_F(BankFile, LoadTakesEverySlotThenReappliesThePlugInsCurrentPreset) {
  const std::vector<uint8_t> f = Saved();
  StatePlug other;
  other.FillSlots(std::vector<std::string>(15, "x"));
  other.PruneUninitializedPresets();
  // Differs from the 3 stored in the file, so the index after loading tells which of the two was
  // used.
  other.SetCurrentPresetIdx(7);
  ASSERT_TRUE(Load(other, f));
  EXPECT_EQ(other.Names(), kFactoryNames);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(other.GetPreset(i)->mChunk, plug.GetPreset(i)->mChunk) << i;
  EXPECT_EQ(other.GetCurrentPresetIdx(), 7);  // not the file's current program (3)
  EXPECT_EQ(other.GetParam(0)->Value(), 80.0);
  EXPECT_EQ(other.mNotices, 1);

  // Without the chunk header the records start at 160.
  std::vector<uint8_t> bare = f;
  // The sizes at offsets 4 and 156 still count the removed 8 bytes, and the load succeeds all the
  // same.
  bare.erase(bare.begin() + 160, bare.begin() + 168);
  StatePlug third;
  third.FillSlots({"a", "b"});
  ASSERT_TRUE(Load(third, bare));
  EXPECT_EQ(third.GetPreset(1)->mName, "Bass Grit");
  // The walk ends with the chunk: slots past its 15 records keep what they had.
  EXPECT_EQ(third.GetPreset(15)->mName, "empty");
}

TEST_F(BankFile, AChunkWithFewerRecordsLeavesTheRemainingPresetsAsTheyWere) {
  std::vector<uint8_t> f = Saved();
  // The first record takes 440 bytes and is complete; of the second one's 442 only 100 remain, so
  // slot 1 must not be touched.
  f.resize(168 + (4 + 7 + 1 + 428) + 100);  // "Default", then part of "Bass Grit"
  StatePlug other;
  other.FillSlots({"a", "b", "c"});
  const ByteChunk oldB = other.GetPreset(1)->mChunk;
  ASSERT_TRUE(Load(other, f));
  EXPECT_EQ(other.GetPreset(0)->mName, "Default");
  EXPECT_EQ(other.GetPreset(1)->mName, "b");
  EXPECT_EQ(other.GetPreset(1)->mChunk, oldB);
  EXPECT_EQ(other.GetPreset(2)->mName, "c");
}

TEST_F(BankFile, RefusedFilesChangeNothing) {
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
  };
  // Returns a function, so the bank is saved and altered only when the loop calls make(). It
  // captures `edit` by value because the parameter is gone by then.
  auto edited = [this](std::function<void(std::vector<uint8_t>&)> edit) {
    return [this, edit] {
      std::vector<uint8_t> f = Saved();
      edit(f);
      return f;
    };
  };
  const std::vector<Case> cases = {
      {"another plug-in", edited([](auto& f) { PutBigEndianAt(f, 16, 1); })},
      {"not CcnK", edited([](auto& f) { f[3] = 'k'; })},
      {"unknown kind", edited([](auto& f) { std::memcpy(f.data() + 8, "FPCh", 4); })},
      {"shorter than its header", edited([](auto& f) { f.resize(159); })},
      {"first record unreadable", edited([](auto& f) { f.resize(168 + 30); })},
      {"programs: none", [] { return ParamsBank(0, 0); }},
      {"programs: fewer than declared", [] {
         // One byte short, so only the last parameter of the third program is incomplete.
         auto f = ParamsBank(3, 0);
         f.resize(f.size() - 1);
         return f;
       }},
      {"programs: one of another plug-in", [] {
         auto f = ParamsBank(3, 0);
         // Offset 16 of the second program. The first program is valid, so all of them have to be
         // checked before any is applied.
         PutBigEndianAt(f, 156 + 308 + 16, 1);
         return f;
       }},
      {"programs: one with 62 parameters", [] {
         auto f = ParamsBank(3, 0);
         // Changes the parameter count of the third and last program, after two that are valid.
         PutBigEndianAt(f, 156 + 2 * 308 + 24, 62);
         return f;
       }},
      {"programs: one holding NaN", [] {
         auto f = ParamsBank(3, 0);
         // Puts a quiet NaN in parameter 10 (40 / 4) of the second program.
         PutBigEndianAt(f, 156 + 308 + 56 + 40, 0x7fc00000);
         return f;
       }},
  };
  for (const Case& c : cases) {
    // Sets every live value to -30, so a refused load that reapplied a preset would show up in
    // Values().
    plug.SetAll(-30.0);
    plug.mNotices = 0;
    const auto values = plug.Values();
    const auto names = plug.Names();
    // Copies taken before make() runs, so for the chunk cases the comparison covers the save as
    // well as the refused load.
    std::vector<ByteChunk> chunks;
    for (int i = 0; i < plug.NPresets(); ++i) chunks.push_back(plug.GetPreset(i)->mChunk);
    EXPECT_FALSE(Load(plug, c.make())) << c.what;
    EXPECT_EQ(plug.Values(), values) << c.what;
    EXPECT_EQ(plug.Names(), names) << c.what;
    for (int i = 0; i < plug.NPresets(); ++i) EXPECT_EQ(plug.GetPreset(i)->mChunk, chunks[static_cast<size_t>(i)]) << c.what;
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 3) << c.what;
    EXPECT_EQ(plug.mNotices, 0) << c.what;
  }
  EXPECT_FALSE(plug.LoadBankFromFXB(""));
  EXPECT_FALSE(plug.LoadBankFromFXB(folder.File("missing.fxb").c_str()));
}

TEST_F(BankFile, ParameterListProgramsFillTheSlotsOfTheirPositions) {
  struct Case {
    int count, current;
    int slots;            // the target's preset slots
    int expectedCurrent;  // afterwards
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {2, 1, 3, 1, {"P0", "P1", "c"}},
      // More programs than slots: the programs beyond the list are not read.
      {4, 3, 2, 1, {"P0", "P1"}},
      // A current program outside the file is held to its last program.
      {2, 9, 3, 1, {"P0", "P1", "c"}},
      {2, -4, 3, 0, {"P0", "P1", "c"}},
  };
  for (const Case& c : cases) {
    StatePlug target;
    std::vector<std::string> initial = {"a", "b", "c", "d"};
    initial.resize(static_cast<size_t>(c.slots));
    target.FillSlots(initial);
    target.PruneUninitializedPresets();
    ASSERT_TRUE(Load(target, ParamsBank(c.count, c.current))) << c.count << "/" << c.current;
    EXPECT_EQ(target.Names(), c.names);
    EXPECT_EQ(target.GetCurrentPresetIdx(), c.expectedCurrent);
    // Program k sets every normalised value to 0.1 (k + 1) on -100..100.
    const double expected = -100.0 + 200.0 * static_cast<double>(0.1f * static_cast<float>(c.expectedCurrent + 1));
    // The expected value repeats ParamsBank's float arithmetic before widening, because 0.1f is
    // not the double 0.1. For program 1 it is -100 + 200 * 0.2, about -60.
    EXPECT_DOUBLE_EQ(target.GetParam(0)->Value(), expected);
    EXPECT_DOUBLE_EQ(target.GetParam(46)->Value(), expected);
    EXPECT_EQ(target.mNotices, 1);
    // Every slot a program filled restores that program's values.
    ASSERT_TRUE(target.RestorePreset(1));
    // Slot 1 was filled from program 1 in every case, whichever program became current.
    EXPECT_DOUBLE_EQ(target.GetParam(0)->Value(), -100.0 + 200.0 * static_cast<double>(0.2f));
  }
}

TEST_F(BankFile, ParameterListProgramsWithoutSlotsApplyTheFilesCurrentProgram) {
  // With no preset slots to fill, the file's current program goes straight to the parameters:
  // program 2 holds 0.3, which gives about -40.
  StatePlug bare(0);
  ASSERT_TRUE(Load(bare, ParamsBank(3, 2)));
  EXPECT_DOUBLE_EQ(bare.GetParam(10)->Value(), -100.0 + 200.0 * static_cast<double>(0.3f));
  EXPECT_EQ(bare.mNotices, 1);
}

}  // namespace
