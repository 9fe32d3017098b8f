/*
 * Saves the current program to a file, checks its bytes, and loads good, unusual and damaged files
 * back into a plug-in. A program is a big-endian header with a name field, followed either by the
 * serialized state or by a list of normalised floats. Most tests start from the bytes of Saved(),
 * change them and load the result through a path, and the last one hands bytes over directly. A
 * successful load changes the parameters, the current slot and the notice count, so a refused one
 * is checked against all three.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/plug/FileBytes.h"
#include "tests/framework/plug/StatePlug.h"
#include "tests/framework/plug/Unprivileged.h"

namespace {

// Gives each test a folder of its own and a plug-in with two slots, of which "Second" is current.
class ProgramFile : public testing::Test {
 protected:
  void SetUp() override {
    plug.FillSlots({"Default", "Second"});
    plug.SetCurrentPresetIdx(1);
    // Changes the live parameters only, not the slot. Parameter i becomes -20 + i, so the tests
    // look for -15 in parameter 5 after loading a saved program.
    plug.SetAll(-20.0);
  }
  std::vector<uint8_t> Saved() {
    const std::string path = folder.File("saved.fxp");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(plug.SaveProgramAsFXP(path.c_str()));
    return ReadAll(path);
  }
  // An "FxCk" program of normalised values n(i).
  std::vector<uint8_t> ParamsProgram(const std::function<float(int)>& n) {
    // Starting from a saved file keeps the header fields valid, so only the kind and the data
    // after byte 56 have to be replaced.
    std::vector<uint8_t> f = Saved();
    f.resize(56 + 63 * 4);
    std::memcpy(f.data() + 8, "FxCk", 4);
    for (int i = 0; i < 63; ++i) {
      const float v = n(i);
      uint32_t bits;
      // The float's bits are copied unchanged into an integer so that they can be written high
      // byte first.
      std::memcpy(&bits, &v, 4);
      PutBigEndianAt(f, 56 + 4 * static_cast<size_t>(i), bits);
    }
    return f;
  }

  TempFolder folder;
  StatePlug plug;
};

TEST_F(ProgramFile, LayoutOfA496ByteFile) {
  const std::vector<uint8_t> f = Saved();
  // 28 bytes of fields, 28 of name, 4 of chunk size, 8 of chunk header and 428 of state add up to
  // 496.
  ASSERT_EQ(f.size(), 496u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "CcnK");
  EXPECT_EQ(BigEndianAt(f, 4), 496u);  // the whole file, not less 8
  EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 12), "FPCh");
  EXPECT_EQ(BigEndianAt(f, 12), 1u);
  EXPECT_EQ(BigEndianAt(f, 16), 0x35313476u);
  EXPECT_EQ(BigEndianAt(f, 20), 20303u);
  EXPECT_EQ(BigEndianAt(f, 24), 63u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 28)), "Second");
  for (size_t i = 28 + 6; i < 56; ++i) EXPECT_EQ(f[i], 0) << i;
  // The chunk size counts the 8 header bytes and the 428 of state, but not its own 4 bytes.
  EXPECT_EQ(BigEndianAt(f, 56), 436u);
  const std::vector<uint8_t> header = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 60, f.begin() + 68), header);
  ByteChunk state;
  plug.SerializeState(&state);
  EXPECT_EQ(0, std::memcmp(f.data() + 68, state.GetBytes(), 428));
}

TEST_F(ProgramFile, NameFieldHoldsAtMost27CharactersAndIsZeroWithoutACurrentPreset) {
  plug.GetPreset(1)->mName = std::string(40, 'n');
  std::vector<uint8_t> f = Saved();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 28)), std::string(27, 'n'));
  // The last of the 28 bytes stays zero, so a saved name always has an end.
  EXPECT_EQ(f[55], 0);

  // With no slots there is no name to write, yet the file keeps its full length and layout.
  StatePlug bare(0);
  const std::string path = folder.File("bare.fxp");
  ASSERT_TRUE(bare.SaveProgramAsFXP(path.c_str()));
  f = ReadAll(path);
  ASSERT_EQ(f.size(), 496u);
  for (size_t i = 28; i < 56; ++i) EXPECT_EQ(f[i], 0) << i;
}

TEST_F(ProgramFile, LoadAppliesTheStateToTheCurrentPresetWithTheFileName) {
  const std::vector<uint8_t> f = Saved();
  StatePlug other;
  other.FillSlots({"A", "B", "C"});
  other.SetCurrentPresetIdx(2);
  const std::string path = folder.File("in.fxp");
  WriteAll(path, f);
  ASSERT_TRUE(other.LoadProgramFromFXP(path.c_str()));
  EXPECT_EQ(other.GetParam(5)->Value(), -15.0);
  EXPECT_EQ(other.GetPreset(2)->mName, "Second");
  EXPECT_EQ(other.GetPreset(2)->mChunk.Size(), 428);
  // Only the current slot takes the file's name and state.
  EXPECT_EQ(other.GetPreset(1)->mName, "B");
  EXPECT_EQ(other.mNotices, 1);  // from re-applying the current preset
}

TEST_F(ProgramFile, AcceptedVariants) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> edit;
    double param5;        // parameter 5 afterwards
    std::string slotName; // the current slot's name afterwards
  };
  // Without its header the state moves from 68 to 60 and the file shrinks to 488 bytes, so the
  // loader has to find out where the state begins. The name case shows that reading stops at the
  // end of the field even without a zero; a saved name has at most 27 characters, but a loaded one
  // may have 28.
  const std::vector<Case> cases = {
      {"state without the chunk header, at 60",
       [](std::vector<uint8_t>& f) { f.erase(f.begin() + 60, f.begin() + 68); }, -15.0, "Second"},
      {"ignored fields: size, version, chunk size",
       [](std::vector<uint8_t>& f) {
         PutBigEndianAt(f, 4, 1);
         PutBigEndianAt(f, 20, 1);
         PutBigEndianAt(f, 56, 99999);
       },
       -15.0, "Second"},
      {"trailing bytes up to exactly 1 MiB", [](std::vector<uint8_t>& f) { f.resize(1u << 20, 0); },
       -15.0, "Second"},
      {"empty name keeps the slot's", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 28, f.begin() + 56, 0); },
       -15.0, "B"},
      {"a name filling all 28 bytes is read as 28 characters",
       [](std::vector<uint8_t>& f) { std::fill(f.begin() + 28, f.begin() + 56, 'z'); }, -15.0,
       std::string(28, 'z')},
  };
  for (const Case& c : cases) {
    // Saved anew for each case, so that edits do not add up.
    std::vector<uint8_t> f = Saved();
    c.edit(f);
    const std::string path = folder.File("variant.fxp");
    WriteAll(path, f);
    StatePlug other;
    other.FillSlots({"A", "B"});
    other.SetCurrentPresetIdx(1);
    EXPECT_TRUE(other.LoadProgramFromFXP(path.c_str())) << c.what;
    EXPECT_EQ(other.GetParam(5)->Value(), c.param5) << c.what;
    EXPECT_EQ(other.GetPreset(1)->mName, c.slotName) << c.what;
  }
}

TEST_F(ProgramFile, RefusedFilesChangeNothing) {
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
  };
  auto edited = [this](std::function<void(std::vector<uint8_t>&)> edit) {
    // The edit is captured by value because the returned function is called after this one has
    // ended.
    return [this, edit] {
      std::vector<uint8_t> f = Saved();
      edit(f);
      return f;
    };
  };
  // Several cases sit right at a limit: 59 bytes is one short of the 60 before the chunk, 495 cuts
  // the last byte of the state, and the last case is one byte above the size that AcceptedVariants
  // still loads. The NaN goes 52 bytes into the state, which starts at 68.
  const std::vector<Case> cases = {
      {"another plug-in", edited([](auto& f) { PutBigEndianAt(f, 16, 0x12345678); })},
      {"62 parameters", edited([](auto& f) { PutBigEndianAt(f, 24, 62); })},
      {"format version 2", edited([](auto& f) { PutBigEndianAt(f, 12, 2); })},
      {"not CcnK", edited([](auto& f) { f[0] = 'X'; })},
      {"unknown kind", edited([](auto& f) { std::memcpy(f.data() + 8, "FBCh", 4); })},
      {"shorter than its header", edited([](auto& f) { f.resize(59); })},
      {"state cut short", edited([](auto& f) { f.resize(495); })},
      {"state the reader refuses",
       edited([](auto& f) {
         const uint64_t nan = 0x7ff8000000000000ull;
         std::memcpy(f.data() + 68 + 52, &nan, 8);
       })},
      {"parameter list cut short", [this] {
         auto f = ParamsProgram([](int) { return 0.5f; });
         f.resize(f.size() - 1);
         return f;
       }},
      {"parameter list with infinity",
       [this] { return ParamsProgram([](int i) { return i == 7 ? INFINITY : 0.5f; }); }},
      {"empty file", [] { return std::vector<uint8_t>(); }},
      // A good program with trailing bytes would load; past 1 MiB it is not read.
      {"above 1 MiB", edited([](auto& f) { f.resize((1u << 20) + 1, 0); })},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File("refused.fxp");
    WriteAll(path, c.make());
    plug.SetAll(-30.0);
    // Reset so that a notice is blamed on the case that sent it.
    plug.mNotices = 0;
    const auto values = plug.Values();
    const auto names = plug.Names();
    const ByteChunk current = plug.GetPreset(1)->mChunk;
    EXPECT_FALSE(plug.LoadProgramFromFXP(path.c_str())) << c.what;
    EXPECT_EQ(plug.Values(), values) << c.what;
    EXPECT_EQ(plug.Names(), names) << c.what;
    EXPECT_EQ(plug.GetPreset(1)->mChunk, current) << c.what;
    EXPECT_EQ(plug.mNotices, 0) << c.what;
  }
  EXPECT_FALSE(plug.LoadProgramFromFXP(""));
  EXPECT_FALSE(plug.LoadProgramFromFXP(nullptr));
  EXPECT_FALSE(plug.LoadProgramFromFXP(folder.File("missing.fxp").c_str()));
  // Opening a folder can succeed on some systems, so it is tried apart from the missing file.
  EXPECT_FALSE(plug.LoadProgramFromFXP(folder.Path().c_str()));  // a folder
}

TEST_F(ProgramFile, ParameterListProgramSetsNormalisedValuesInListOrder) {
  const std::string path = folder.File("params.fxp");
  // Alternating values show an entry that lands one place off. Both 0.25 and 0.75 are exact as
  // floats, so the results can be compared for equality.
  WriteAll(path, ParamsProgram([](int i) { return i % 2 ? 0.75f : 0.25f; }));
  ASSERT_TRUE(plug.LoadProgramFromFXP(path.c_str()));
  EXPECT_EQ(plug.GetParam(0)->Value(), -50.0);
  EXPECT_EQ(plug.GetParam(1)->Value(), 50.0);
  EXPECT_EQ(plug.GetParam(61)->Value(), 50.0);  // the whole list, not only the saved part
  ByteChunk state;
  plug.SerializeState(&state);
  // The current slot must hold the state after the whole list was set, not one from partway
  // through.
  EXPECT_EQ(plug.GetPreset(1)->mChunk, state);
}

TEST_F(ProgramFile, WithoutPresetSlotsTheStateIsAppliedAndTheNoticeStillFollows) {
  const std::vector<uint8_t> f = Saved();
  StatePlug bare(0);
  const std::string path = folder.File("bare.fxp");
  WriteAll(path, f);
  ASSERT_TRUE(bare.LoadProgramFromFXP(path.c_str()));
  EXPECT_EQ(bare.GetParam(5)->Value(), -15.0);
  // There is no preset to apply again, so this notice has to come from the load itself.
  EXPECT_EQ(bare.mNotices, 1);
}

TEST_F(ProgramFile, SavesReplaceTheTargetWholeOrNotAtAll) {
  const std::string path = folder.File("keep.fxp");
  // An old file shorter than the new one; its three bytes must be gone after the save.
  WriteAll(path, {1, 2, 3});
  ASSERT_TRUE(plug.SaveProgramAsFXP(path.c_str()));
  EXPECT_EQ(ReadAll(path).size(), 496u);
  // Only the target is left in the folder: no temporary file stays behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++files;
  // Saved() is not used in this test, since its own file in the folder would be counted too.
  EXPECT_EQ(files, 1);

  // A folder its user cannot write to: the save, made as that user (root
  // would be let through), fails and the old file stays as it was.
  WriteAll(path, {1, 2, 3});
  // The user must own the folder to change its permissions inside the run below, and owning the
  // file as well leaves the folder as the obstacle.
  ASSERT_EQ(GiveToUnprivilegedUser(folder.Path()), "");
  ASSERT_EQ(GiveToUnprivilegedUser(path), "");
  const UnprivilegedRun run = RunUnprivileged(folder.Path(), [&] {
    // Reading and entering stay allowed, but without the write right no file can be created in the
    // folder or renamed into it.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    return std::string(plug.SaveProgramAsFXP(path.c_str()) ? "saved" : "refused");
  });
  // Given back before the first assertion that could leave the test, so that the folder is not
  // left locked.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  ASSERT_TRUE(run.ran) << run.answer;
  EXPECT_EQ(run.answer, "refused");
  EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{1, 2, 3}));

  EXPECT_FALSE(plug.SaveProgramAsFXP(""));
  // Missing parent folders are not created.
  EXPECT_FALSE(plug.SaveProgramAsFXP(folder.File("no/such/folder.fxp").c_str()));
}

}  // namespace

namespace {

// The loads from memory take exactly what the path loads read; a buffer
// that is missing, too short for the header or above the file limit is
// refused and changes nothing.
TEST_F(ProgramFile, MemoryLoadsTakeTheFileBytesAndRefuseWhatAFileCouldNotBe) {
  const std::vector<uint8_t> program = Saved();
  const std::string bankPath = folder.File("saved.fxb");
  ASSERT_TRUE(plug.SaveBankAsFXB(bankPath.c_str()));
  const std::vector<uint8_t> bank = ReadAll(bankPath);

  StatePlug other;
  other.FillSlots({"A", "B"});
  const double before = other.GetParam(5)->Value();
  std::vector<uint8_t> huge = program;
  // One byte above the limit, with a valid program at the front, so only the size speaks against
  // it.
  huge.resize(kMaxPresetFileSize + 1);
  struct Case {
    const uint8_t* data;
    size_t size;
  };
  // The null pointer comes with a plausible size, so it has to be checked separately from the
  // length.
  for (const Case& c : {Case{nullptr, program.size()}, Case{program.data(), 59}, Case{huge.data(), huge.size()}}) {
    EXPECT_FALSE(other.LoadProgramFromFXPBytes(c.data, c.size)) << c.size;
    EXPECT_FALSE(other.LoadBankFromFXBBytes(c.data, c.size)) << c.size;
  }
  EXPECT_EQ(other.GetParam(5)->Value(), before);
  EXPECT_EQ(other.mNotices, 0);

  ASSERT_TRUE(other.LoadProgramFromFXPBytes(program.data(), program.size()));
  EXPECT_EQ(other.GetParam(5)->Value(), -15.0);
  StatePlug third;
  third.FillSlots({"A", "B"});
  EXPECT_TRUE(third.LoadBankFromFXBBytes(bank.data(), bank.size()));
  // How many notices a bank load sends is left open; there must be at least one.
  EXPECT_GT(third.mNotices, 0);
}

}  // namespace
