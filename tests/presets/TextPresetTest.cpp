#include <fstream>
#include <sstream>

#include "presets/PresetText.h"
#include "tests/framework/plug/DecimalCommaLocale.h"
#include "tests/presets/PresetFixture.h"

namespace {

const std::string kHead = "Ferromantle_MakePresetFromNamedParams";

// A missing file reads as an empty string, so a comparison fails instead of the read throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// load opens it. Earlier contents are replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A text with the head, name and count, then the given pairs, padded with
// blanks before the end to the given length (the blanks read as nothing).
std::string TextOfLength(const std::string& pairs, size_t length, const std::string& name = "t") {
  std::string text = kHead + "(\"" + name + "\",47" + pairs;
  const std::string end = ");";
  // The test keeps the unsigned subtraction from wrapping when the text is already long enough;
  // such a text is returned uncut. With the name "t" and ", kInGain, 5" the text has 56 characters
  // and the end 2, so a length of 442 takes 384 blanks.
  if (text.size() + end.size() < length) text.append(length - text.size() - end.size(), ' ');
  return text + end;
}
std::string Text(const std::string& pairs, const std::string& name = "t") {
  // 500 lies above the shortest length a load accepts, 442, so a text made here is not refused for
  // being too short.
  return TextOfLength(pairs, 500, name);
}

class TextPreset : public PresetFixture {
 protected:
  void SaveDefaultsAndLoad(bool viaFile);
};

// A setting far from the defaults, every switch on (one solo of each group),
// then the defaults back before it is loaded again.
void SetEverySwitchOn(WatchedPlug& plug) {
  // Whole-number parameters go to their maximum and continuous ones to 32.17% of their range:
  // input gain, from -22 to 22 dB, becomes -22 + 0.3217 * 44 = -7.8452.
  for (int id = 0; id < kNumSavedParams; ++id) {
    IParam* p = plug.GetParam(id);
    // Of each group of solos only one is on at a time (the last in id order
    // is the one a re-application keeps), so every other switch is on with it.
    if (id == kLowSolo || id == kMidSolo || id == kMsolo) p->Set(0.0);
    else if (p->Type() == IParam::kTypeBool) p->Set(1.0);
    else if (p->Type() == IParam::kTypeInt) p->Set(p->GetMax());
    else p->Set(p->GetMin() + 0.3217 * (p->GetMax() - p->GetMin()));
  }
}
void SetDefaults(WatchedPlug& plug) {
  for (int id = 0; id < kNumSavedParams; ++id) plug.GetParam(id)->Set(plug.GetParam(id)->GetDefault());
}

// Saves the setting to a text file or the clipboard, puts the defaults back
// and loads what was saved.
void TextPreset::SaveDefaultsAndLoad(bool viaFile) {
  // The dialog opens and takes its answer during the click, so the path must be queued before
  // Choose. The clipboard actions open no dialog.
  if (viaFile) platform.QueueFilePath(Path("setting.txt"));
  Choose({viaFile ? QEX_IPresetControl::kSaveTextFile : QEX_IPresetControl::kSaveClipboard});
  // Without this the values would still stand from before the save, and a load that did nothing
  // would pass.
  SetDefaults(*plug);
  if (viaFile) platform.QueueFilePath(Path("setting.txt"));
  Choose({viaFile ? QEX_IPresetControl::kLoadTextFile : QEX_IPresetControl::kLoadClipboard});
}

TEST_F(TextPreset, RoundTripThroughFileAndClipboardKeepsEverySetting) {
  for (const bool viaFile : {true, false}) {
    SCOPED_TRACE(viaFile ? "file" : "clipboard");
    SetEverySwitchOn(*plug);
    std::vector<double> saved;
    for (int id = 0; id < kNumSavedParams; ++id) saved.push_back(Value(id));
    status.texts.clear();

    SaveDefaultsAndLoad(viaFile);

    // The text holds six decimals, so a value can come back up to 0.0000005 away from the one
    // saved.
    for (int id = 0; id < kNumSavedParams; ++id)
      EXPECT_NEAR(Value(id), saved[static_cast<size_t>(id)], 1e-6) << ParamEnumNames[id];
    // This is the last pair in the text, so it shows that reading goes on to the very end.
    EXPECT_EQ(Value(kHighProcess), 1.0);
    const std::vector<std::string> expected = {
        "", viaFile ? "Preset File Saved" : "Preset Saved to Clipboard", "",
        "Preset Loaded-> preset"};
    EXPECT_EQ(status.texts, expected);
    EXPECT_FALSE(plug->mIsLoading);

    // What was stored: the cleaned text, with one line feed on the clipboard only.
    const std::string stored = viaFile ? ReadFile(Path("setting.txt")) : platform.GetClipboardText();
    // rfind from position 0 matches only at the start, so this is a "starts with" check.
    EXPECT_EQ(stored.rfind(kHead + "(\"preset\",47, kInGain, ", 0), 0u) << stored;
    EXPECT_TRUE(stored.ends_with(viaFile ? ", kHighProcess, true);" : ", kHighProcess, true);\n"));
  }
  // The save went through a temporary file that is gone again.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A host that sets a decimal-comma locale changes nothing: the text is the one
// the C locale gives, a file and the clipboard bring every value back, and
// the reloaded setting writes the same text again.
TEST_F(TextPreset, TextsAndRoundTripsIgnoreADecimalCommaLocale) {
  SetEverySwitchOn(*plug);
  // Both values are exact at six decimals, so the checks below can ask for equality where the
  // others allow 1e-6.
  Set(kOutGain, 3.25);
  Set(kThreshStart, -7.660969);
  std::vector<double> saved;
  for (int id = 0; id < kNumSavedParams; ++id) saved.push_back(Value(id));
  // Written before the locale changes, as the text to compare with. Under a decimal comma 3.25
  // could print as 3,250000, and the comma is also what separates names and values.
  const std::string cText = MakePresetText(plug.get(), ParamEnumNames, "preset");
  DecimalCommaLocale german;
  ASSERT_TRUE(german.Active());
  EXPECT_EQ(MakePresetText(plug.get(), ParamEnumNames, "preset"), cText);
  // The second pass saves what the first pass loaded, so the setting is not built again.
  for (const bool viaFile : {true, false}) {
    SCOPED_TRACE(viaFile ? "file" : "clipboard");
    status.texts.clear();
    SaveDefaultsAndLoad(viaFile);
    EXPECT_EQ(status.texts.back(), "Preset Loaded-> preset");
    for (int id = 0; id < kNumSavedParams; ++id)
      EXPECT_NEAR(Value(id), saved[static_cast<size_t>(id)], 1e-6) << ParamEnumNames[id];
    EXPECT_EQ(Value(kOutGain), 3.25);
    EXPECT_EQ(Value(kThreshStart), -7.660969);
    EXPECT_EQ(MakePresetText(plug.get(), ParamEnumNames, "preset"), cText);
  }
}

TEST_F(TextPreset, WriterFormatsEachKindOfValue) {
  // The seventh decimal is there to be rounded away: -7.6609691 is written as -7.660969.
  Set(kInGain, -7.6609691);
  Set(kOver, 2.0);
  Set(kLink, 1.0);
  Set(kFilterHigh, 20000.0);
  const std::string text = MakePresetText(plug.get(), ParamEnumNames, "name");
  EXPECT_EQ(text.rfind(kHead + "(\"name\",47, kInGain, -7.660969, kOutGain, 0.000000, ", 0), 0u);
  for (const char* piece : {", kLink, true, ", ", kBypass, false, ", ", kOver, 2, ",
                            ", kFilterHigh, 20000.000000, ", ", kThreshColor, 0, "})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_TRUE(text.ends_with(", kHighProcess, false);\n"));
}

TEST_F(TextPreset, AcceptsOnlyTextsLongerThanSevenCharactersPerParameter) {
  struct Case {
    size_t length;
    bool applied;
  };
  // The limit does not follow the 47 written in the text: 441 is 7 * 63, while 7 * 47 would be
  // 329. The text must be longer than 441, so 442 is the first length to pass.
  for (const Case c : {Case{441, false}, Case{442, true}}) {
    SCOPED_TRACE(c.length);
    Set(kInGain, 0.0);
    status.texts.clear();
    const std::string text = TextOfLength(", kInGain, 5", c.length);
    ASSERT_EQ(text.size(), c.length);
    EXPECT_EQ(control->ApplyTextPreset(text, "edge"), c.applied);
    EXPECT_EQ(Value(kInGain), c.applied ? 5.0 : 0.0);
    EXPECT_EQ(status.texts, std::vector<std::string>{c.applied ? "Preset Loaded-> edge" : "Error Loading Preset"});
    EXPECT_FALSE(plug->mIsLoading);
  }
  // Long enough but without the head word.
  std::string noHead = Text(", kInGain, 5");
  // Both words have 11 letters, so the length stays at 500 and only the head can cause the
  // refusal.
  noHead.replace(0, 11, "Ferrumantle");
  EXPECT_FALSE(control->ApplyTextPreset(noHead, "x"));
}

TEST_F(TextPreset, ReadsHandWrittenValuesAsTheirKindAndClampsThem) {
  struct Case {
    const char* pairs;
    int id;
    double expected;
  };
  // A value that cannot be read becomes 0 and does not refuse the text. Only the lower-case word
  // "true" turns a switch on, and whole numbers drop their fraction. 1e999 is cut to the maximum
  // of 22, while "inf" and "nan" read as 0.
  const Case cases[] = {
      {", kLink, true", kLink, 1.0},
      {", kLink, TRUE", kLink, 0.0},
      {", kLink, 1", kLink, 0.0},
      {", kOver, 2.9", kOver, 2.0},
      {", kOver, 99999999999", kOver, 3.0},
      {", kOver, -99999999999", kOver, 0.0},
      {", kInGain, 30", kInGain, 22.0},
      {", kInGain, -7.5dB", kInGain, -7.5},
      {", kInGain, 1e999", kInGain, 22.0},
      {", kInGain, -1e999", kInGain, -22.0},
      {", kInGain, 1e-999", kInGain, 0.0},
      {", kInGain, nan", kInGain, 0.0},
      {", kInGain, inf", kInGain, 0.0},
      {", kInGain, 0x10", kInGain, 0.0},
      {", kInGain, +2.5e1", kInGain, 22.0},
      {", kInGain, .5", kInGain, 0.5},
      {", kInGain, 3, kInGain, 4", kInGain, 4.0},
      {", kInGain, kOutGain, 3.0", kInGain, 0.0},  // the name is read as the value
      {", kInGain, kOutGain, 3.0", kOutGain, 5.0},  // ...and not as a name
      {", kingain, 3", kInGain, -3.0},              // names are case-sensitive
      {", kInGain, 4, 6", kInGain, 4.0},            // a value without a name is passed over
      {", kIn Gain, 4", kInGain, 4.0},              // blanks inside a token are removed
      {", kHighProcess", kHighProcess, 0.0},        // a name at the end reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    // The starting values differ from the results expected of a write, so an input gain of 0
    // proves that a 0 was written, and -3 that the pair was passed over.
    Set(kLink, 1.0);
    Set(kOver, 1.0);
    Set(kInGain, -3.0);
    Set(kOutGain, 5.0);
    Set(kHighProcess, 1.0);
    ASSERT_TRUE(control->ApplyTextPreset(Text(c.pairs), "case"));
    EXPECT_DOUBLE_EQ(Value(c.id), c.expected);
  }
}

TEST_F(TextPreset, AppliesNoMoreThan47Pairs) {
  std::string pairs;
  // Every pair names the same parameter, so the last one applied decides the value. The largest,
  // 6.0, is still within the range and nothing is clamped.
  for (int i = 1; i <= 60; ++i) pairs += ", kInGain, " + std::to_string(i * 0.1);
  const std::string text = Text(pairs);
  PresetParseContext context;
  for (int i = 0; i < kNumSavedParams; ++i) context.names[static_cast<size_t>(i)] = ParamEnumNames[i];
  control->ParseNamedParams(context, text);
  // The parser stores one pair more than is applied: index 47 holds the 48th pair, 48 * 0.1 = 4.8,
  // yet the load stops at the 47th and leaves 4.7.
  EXPECT_EQ(context.nPairs, 48);
  EXPECT_NEAR(context.pairs[47].value, 4.8, 1e-12);
  ASSERT_TRUE(control->ApplyTextPreset(text, "many"));
  EXPECT_NEAR(Value(kInGain), 4.7, 1e-12);
}

TEST_F(TextPreset, ExtractsTheNameBetweenTheFirstTwoQuotes) {
  struct Case {
    std::string text;
    std::string name;
  };
  // The quotes may even stand before the head, but the head must run straight into its bracket. An
  // empty name is valid and differs from "!error".
  const Case cases[] = {
      {kHead + "(\"My Preset\",47, kInGain, 1);", "My Preset"},
      {kHead + "(\"\",47);", ""},
      {"\"a\" " + kHead + "(\"b\",47);", "a"},
      {kHead + "(\"open,47);", "!error"},
      {kHead + "(,47, kInGain, 1);", "!error"},
      {kHead + " (\"x\",47);", "!error"},
      {"Other_MakePresetFromNamedParams(\"x\",47);", "!error"},
  };
  for (const Case& c : cases) EXPECT_EQ(control->ExtractPresetName(c.text), c.name) << c.text;
}

TEST_F(TextPreset, ReportsEachLoadWithItsOwnText) {
  struct Case {
    const char* what;
    std::string clipboard;  // for a clipboard load
    std::string file;       // for a file load; "-" cancels the dialog, "?" names a missing file
    std::vector<std::string> texts;
    bool applied;
  };
  // The first 500 characters would load by themselves, so only the size limit can refuse this
  // text.
  const std::string big = Text(", kInGain, 5") + std::string(kMaxPresetTextBytes, ' ');
  // A clipboard load reports the name in the text, but leaves it blank at two letters; a file load
  // reports "preset" whatever the text says. Unreadable text is an error, while a cancelled dialog
  // or a missing file adds nothing after the cleared line.
  const Case cases[] = {
      {"clipboard, three-letter name", Text(", kInGain, 5", "abc"), "", {"", "Preset Loaded-> abc"}, true},
      {"clipboard, two-letter name", Text(", kInGain, 5", "ab"), "", {"", "Preset Loaded-> "}, true},
      {"clipboard, one quote", kHead + "(\"ab,47, kInGain, 5" + std::string(500, ' ') + ");", "",
       {"", "Error Loading Preset"}, false},
      {"clipboard, empty", "", "", {"", "Error Loading Preset"}, false},
      {"clipboard, too large", big, "", {"", "Error Loading Preset"}, false},
      {"file, any name", "", Text(", kInGain, 5", "ab"), {"", "Preset Loaded-> preset"}, true},
      {"file, factory text without a name", "", kHead + "(,47, kInGain, 5" + std::string(500, ' ') + ");",
       {"", "Error Loading Preset"}, false},
      {"file, short", "", Text(", kInGain, 5").substr(0, 60) + ");", {"", "Error Loading Preset"}, false},
      {"file, too large", "", big, {"", "Error Loading Preset"}, false},
      {"file dialog cancelled", "", "-", {""}, false},
      {"file missing", "", "?", {""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set(kInGain, 0.0);
    status.texts.clear();
    plug->notices = 0;
    // An empty file field selects the clipboard, so the case with both fields empty tests an empty
    // clipboard.
    if (c.file.empty()) {
      platform.SetClipboardText(c.clipboard);
      Choose({QEX_IPresetControl::kLoadClipboard});
    } else {
      if (c.file == "-") {
        platform.QueueFilePath("");
      } else if (c.file == "?") {
        platform.QueueFilePath(Path("missing.txt"));
      } else {
        WriteFile(Path("load.txt"), c.file);
        platform.QueueFilePath(Path("load.txt"));
      }
      Choose({QEX_IPresetControl::kLoadTextFile});
    }
    EXPECT_EQ(status.texts, c.texts);
    EXPECT_EQ(Value(kInGain), c.applied ? 5.0 : 0.0);
    // A refused text sends no notice, unlike a refused program file, which still does.
    EXPECT_EQ(plug->notices, c.applied ? 1 : 0);
    EXPECT_FALSE(plug->mIsLoading);
  }
}

TEST_F(TextPreset, NoticeRunsWhileLoadingUnderThePlugMutex) {
  bool loadingAfter = true, mutexFreeAfter = true;
  plug->mTextPresets.SetAfterLoad([&] {
    loadingAfter = plug->mIsLoading;
    std::thread other([&] {
      mutexFreeAfter = plug->GetMutex().TryEnter();
      if (mutexFreeAfter) plug->GetMutex().Leave();
    });
    other.join();
  });
  ASSERT_TRUE(control->ApplyTextPreset(Text(", kInGain, 5"), "abc"));
  EXPECT_TRUE(plug->loadingDuringNotice);
  EXPECT_FALSE(plug->mutexFreeDuringNotice);
  EXPECT_FALSE(loadingAfter);
  EXPECT_FALSE(mutexFreeAfter);
  EXPECT_FALSE(plug->mIsLoading);
}

// The plug-in's text-preset operations, as a host or the command reaches them
// through the plug-in base without the editor's controls, are the menu's
// file actions: the file made is the one the menu saves, and its load
// applies it with the menu's status text and notice, or refuses it whole.
TEST_F(TextPreset, PlugInOperationsAreTheMenusFileActions) {
  IPlugBase& base = *plug;
  auto load = [&base](const std::string& bytes) {
    return base.LoadTextPresetFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  SetEverySwitchOn(*plug);
  std::vector<double> saved;
  for (int id = 0; id < kNumSavedParams; ++id) saved.push_back(Value(id));
  platform.QueueFilePath(Path("menu.txt"));
  Choose({QEX_IPresetControl::kSaveTextFile});
  std::string made;
  ASSERT_TRUE(base.MakeTextPresetFile(made));
  EXPECT_EQ(made, ReadFile(Path("menu.txt")));

  SetDefaults(*plug);
  status.texts.clear();
  plug->notices = 0;
  ASSERT_TRUE(load(made));
  for (int id = 0; id < kNumSavedParams; ++id)
    EXPECT_NEAR(Value(id), saved[static_cast<size_t>(id)], 1e-6) << ParamEnumNames[id];
  EXPECT_EQ(status.texts, std::vector<std::string>{"Preset Loaded-> preset"});
  EXPECT_EQ(plug->notices, 1);
  EXPECT_TRUE(plug->loadingDuringNotice);
  EXPECT_FALSE(plug->mutexFreeDuringNotice);
  EXPECT_FALSE(plug->mIsLoading);

  struct Refused {
    const char* what;
    std::string bytes;
  };
  const Refused refused[] = {
      {"empty", ""},
      {"factory text without a name", kHead + "(,47, kInGain, 5" + std::string(500, ' ') + ");"},
      {"short", Text(", kInGain, 5").substr(0, 60) + ");"},
      {"too large", Text(", kInGain, 5") + std::string(kMaxPresetTextBytes, ' ')},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    Set(kInGain, 1.5);
    status.texts.clear();
    plug->notices = 0;
    EXPECT_FALSE(load(r.bytes));
    EXPECT_EQ(Value(kInGain), 1.5);
    EXPECT_EQ(status.texts, std::vector<std::string>{"Error Loading Preset"});
    EXPECT_EQ(plug->notices, 0);
    EXPECT_FALSE(plug->mIsLoading);
  }
}

TEST_F(TextPreset, SaveReportsFailureAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::string path;
    const char* text;
  };
  WriteFile(Path("old.txt"), "old");
  // Cancelling a save is reported as an error, whereas cancelling a load stays silent. The
  // replacing case comes last, and the check of the file's head below relies on it.
  const Case cases[] = {
      {"dialog cancelled", "", "Error Saving"},
      {"folder missing", Path("no/such/folder.txt"), "Error Saving"},
      {"target is a folder", folder.string(), "Error Saving"},
      {"replaces an old file", Path("old.txt"), "Preset File Saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status.texts.clear();
    platform.QueueFilePath(c.path);
    Choose({QEX_IPresetControl::kSaveTextFile});
    EXPECT_EQ(status.texts, (std::vector<std::string>{"", c.text}));
  }
  EXPECT_EQ(ReadFile(Path("old.txt")).rfind(kHead, 0), 0u);
  // Only old.txt remains: the missing folder was not created and no temporary file was left here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

}  // namespace
