#include <filesystem>
#include <fstream>

#include "plugin/FactoryPresets.h"
#include "tests/framework/plug/DecimalCommaLocale.h"
#include "tests/presets/PresetFixture.h"

namespace {

using PresetMenu = PresetFixture;

TEST_F(PresetMenu, OffersTheActionsAndTheFactoryPresetsAtItsAnchor) {
  ClickButton();
  ASSERT_EQ(platform.MenusShown().size(), 1u);
  const auto& shown = platform.MenusShown()[0];
  EXPECT_EQ(shown.anchor.L, 20);
  EXPECT_EQ(shown.anchor.T, 488);
  EXPECT_EQ(shown.anchor.R, 35);
  EXPECT_EQ(shown.anchor.B, 503);
  const std::vector<std::string> top = {
      "Factory presets ...", "", "Save setting to FXP", "Save bank to FXB", "",
      "Load setting from FXP", "Load bank from FXB", "", "Save setting to text file",
      "Load setting from text file", "", "Save setting to clipboard", "Load setting from clipboard"};
  ASSERT_EQ(shown.menu.items.size(), top.size());
  for (size_t i = 0; i < top.size(); ++i) {
    EXPECT_EQ(shown.menu.items[i].separator, top[i].empty()) << i;
    if (!top[i].empty()) {
      EXPECT_EQ(shown.menu.items[i].text, top[i]);
    }
  }
  const std::vector<std::string> factory = {
      "Default", "Bass Grit", "Master-Brickwall", "Drums-Kick", "Drums-Overhead",
      "Drums-Room Reverse Smack", "Vocals", "Master1-FREQ", "Master2-MS-FREQ", "Vocals1-FREQ",
      "Bass Grit1-FREQ", "Drum Mix-FREQ", "Stomp Box(Hard)-FREQ", "Stomp Box(Soft)-FREQ",
      "Stomp Box(Fuzz) - FREQ"};
  const auto& sub = shown.menu.items[0].submenu;
  ASSERT_EQ(sub.size(), factory.size());
  for (size_t i = 0; i < factory.size(); ++i) EXPECT_EQ(sub[i].text, factory[i]);
  // The button is invisible and repaints at every frame.
  EXPECT_TRUE(control->IsDirty());
}

TEST_F(PresetMenu, ADismissedMenuPostsNothingAndAChoiceFirstClearsTheLine) {
  ClickButton();
  EXPECT_TRUE(status.texts.empty());
  Choose({QEX_IPresetControl::kLoadFXP});  // dialog cancelled: the load is refused
  EXPECT_EQ(status.texts, std::vector<std::string>{""});
  EXPECT_EQ(plug->notices, 1);  // the notice follows a refused load too
}

TEST_F(PresetMenu, FactoryChoiceAppliesItsTextUnderItsMenuName) {
  Choose({0, 14});
  EXPECT_EQ(status.texts, (std::vector<std::string>{"", "Preset Loaded-> Stomp Box(Fuzz) - FREQ"}));
  const FactoryPreset& fuzz = FactoryPresets()[14];
  for (int id = 0; id < kNumSavedParams; ++id)
    EXPECT_NEAR(Value(id), FactoryPresetValue(fuzz, id), 1e-6) << ParamEnumNames[id];
  EXPECT_EQ(plug->notices, 1);
}

// The plug-in made under a host's decimal-comma locale: the factory menu's
// texts, built by its constructor, still set the tuned values.
class PresetMenuUnderDecimalComma : public PresetFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(german.Active());
    PresetFixture::SetUp();
  }
  DecimalCommaLocale german;  // made before the plug-in, gone before it
};

TEST_F(PresetMenuUnderDecimalComma, FactoryChoiceSetsTheTunedValues) {
  Choose({0, 1});
  EXPECT_EQ(status.texts, (std::vector<std::string>{"", "Preset Loaded-> Bass Grit"}));
  EXPECT_EQ(Value(kOutGain), 2.5);
  EXPECT_EQ(Value(kThreshStart), -7.660969);
  const FactoryPreset& grit = FactoryPresets()[1];
  for (int id = 0; id < kNumSavedParams; ++id)
    EXPECT_NEAR(Value(id), FactoryPresetValue(grit, id), 1e-6) << ParamEnumNames[id];
}

TEST_F(PresetMenu, ProgramAndBankDialogsRememberTheirFolderTextDialogsDoNot) {
  const std::string start = control->PresetFolder().Str();
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.back(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(
      start, std::filesystem::read_symlink("/proc/self/exe").parent_path()));

  std::filesystem::create_directories(folder / "a");
  std::filesystem::create_directories(folder / "b");
  struct Step {
    int item;
    std::string path;           // the dialog's answer ("" cancels)
    std::string folderShown;    // the folder the dialog opened in
    const char* extension;
    FileAction action;
  };
  const std::string a = (folder / "a").string() + "/", b = (folder / "b").string() + "/";
  const Step steps[] = {
      {QEX_IPresetControl::kLoadFXP, a + "x.fxp", start, "fxp", FileAction::Open},
      {QEX_IPresetControl::kSaveFXB, "", a, "fxb", FileAction::Save},
      {QEX_IPresetControl::kSaveTextFile, b + "t.txt", "", "txt", FileAction::Save},
      {QEX_IPresetControl::kLoadTextFile, b + "t.txt", "", "txt", FileAction::Open},
      {QEX_IPresetControl::kSaveFXP, b + "p.fxp", a, "fxp", FileAction::Save},
      {QEX_IPresetControl::kLoadFXB, "", b, "fxb", FileAction::Open},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    platform.ClearRecords();
    platform.QueueFilePath(s.path);
    Choose({s.item});
    ASSERT_EQ(platform.FileDialogs().size(), 1u);
    const FileDialogRequest& r = platform.FileDialogs()[0];
    EXPECT_EQ(r.folder, s.folderShown);
    EXPECT_EQ(r.extensions, s.extension);
    EXPECT_EQ(r.action, s.action);
    EXPECT_EQ(r.suggestedName, s.item == QEX_IPresetControl::kSaveTextFile ? "Ferromantle" : "");
  }
}

}  // namespace

namespace {

// The bands a menu preset asks for exist after it is applied, as they do
// when the host chooses the same preset: "Master1-FREQ" clips the mid band
// under a 2500 Hz corner, not the whole signal.
TEST_F(PresetMenu, FactoryChoiceWorksOutItsCrossoverBands) {
  struct Case {
    int row;
    bool low, high;
  };
  for (const Case c : {Case{7, false, true}, Case{8, true, true}, Case{10, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(c.row);
    Choose({0, c.row});
    EXPECT_EQ(static_cast<bool>(plug->mHasLowBand), c.low);
    EXPECT_EQ(static_cast<bool>(plug->mHasHighBand), c.high);
    EXPECT_EQ(Value(kMidProcess), FactoryPresetValue(FactoryPresets()[static_cast<size_t>(c.row)], kMidProcess));
    EXPECT_FALSE(plug->mIsLoading);
  }
}

}  // namespace

#include "controls/QEX_IKnobControlText.h"

namespace {

// Knobs with a narrow second set, as the editor has them; every factory
// setting lies within the first set, so each menu preset brings the knobs
// back to it, and a value outside the narrow set is not cut to it.
TEST_F(PresetMenu, FactoryChoiceBringsRangeKnobsBackToTheirFirstSet) {
  struct KnobRow {
    int param;
    RangeSet narrow;
  };
  const KnobRow rows[] = {{kThreshStart, {0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"}},
                          {kThreshStop, {0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"}},
                          {kOutGain, {0.0, -3.0, 3.0, 1.0, 0.01, "dB", "Fine Detail"}},
                          {kMeterScale, {-3.0, -10.0, -0.5, 1.5, 0.01, "dB", "Fine Detail"}}};
  std::vector<QEX_IKnobControlText*> knobs;
  IText style;
  for (const KnobRow& r : rows) {
    auto* knob = new QEX_IKnobControlText(plug.get(), IRECT(100, 100, 164, 178), r.param, nullptr,
                                          &style, plug->GetHub());
    knob->AddRangeSet(r.narrow);
    gui->AttachControl(knob);
    knobs.push_back(knob);
  }
  for (int row = 0; row < kNumFactoryPresets; ++row) {
    SCOPED_TRACE(FactoryPresets()[static_cast<size_t>(row)].menuName);
    for (auto* knob : knobs) knob->SelectRangeSet(1, false);
    Choose({0, row});
    for (size_t k = 0; k < knobs.size(); ++k) {
      EXPECT_EQ(knobs[k]->CurrentSet(), 0) << rows[k].param;
      EXPECT_NEAR(Value(rows[k].param),
                  FactoryPresetValue(FactoryPresets()[static_cast<size_t>(row)], rows[k].param), 1e-6);
    }
  }
}

}  // namespace

namespace {

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// The program and bank actions through the menu: what each writes, what it
// reports, and a refused file that reports nothing and changes nothing. A
// program load brings back the saved setting; a bank load restores the
// bank's current slot, which still holds the constructed setting.
TEST_F(PresetMenu, ProgramAndBankActionsWriteReadAndReport) {
  Set(kInGain, 6.5);
  Set(kMix, 40.0);
  Choose({QEX_IPresetControl::kLoadFXP});  // cancelled; the notice applies the values
  struct Step {
    int item;
    const char* file;
    const char* report;    // nullptr: nothing after the cleared line
    std::uintmax_t size;   // of the file afterwards (0: none)
    double gain, mix;      // afterwards; a load starts from -3 dB input gain
  };
  const Step steps[] = {
      {QEX_IPresetControl::kSaveFXP, "p.fxp", "Saved to FXP", 496, 6.5, 40.0},
      {QEX_IPresetControl::kSaveFXB, "b.fxb", "Saved to FXB", 6879, 6.5, 40.0},
      {QEX_IPresetControl::kLoadFXP, "p.fxp", "Loaded from FXP", 496, 6.5, 40.0},
      {QEX_IPresetControl::kLoadFXB, "b.fxb", "Loaded from FXB", 6879, 0.0, 100.0},
      {QEX_IPresetControl::kLoadFXP, "b.fxb", nullptr, 6879, -3.0, 100.0},  // a bank is no program
      {QEX_IPresetControl::kLoadFXB, "missing.fxb", nullptr, 0, -3.0, 100.0},
      {QEX_IPresetControl::kSaveFXP, "no/such/folder/p.fxp", nullptr, 0, -3.0, 100.0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.file);
    status.texts.clear();
    platform.QueueFilePath(Path(s.file));
    if (s.item == QEX_IPresetControl::kLoadFXP || s.item == QEX_IPresetControl::kLoadFXB) Set(kInGain, -3.0);
    Choose({s.item});
    std::vector<std::string> expected{""};
    if (s.report) expected.push_back(s.report);
    EXPECT_EQ(status.texts, expected);
    EXPECT_EQ(SizeOf(Path(s.file)), s.size);
    EXPECT_DOUBLE_EQ(Value(kInGain), s.gain);
    EXPECT_DOUBLE_EQ(Value(kMix), s.mix);
  }
}

// A save through a link writes the file the link leads to, and a private
// file stays private, for each kind of file the menu saves.
TEST_F(PresetMenu, SavesWriteThroughLinksAndKeepTheFilesMode) {
  namespace fs = std::filesystem;
  struct Case {
    int item;
    const char* report;
  };
  for (const Case c : {Case{QEX_IPresetControl::kSaveFXP, "Saved to FXP"},
                       Case{QEX_IPresetControl::kSaveFXB, "Saved to FXB"},
                       Case{QEX_IPresetControl::kSaveTextFile, "Preset File Saved"}}) {
    SCOPED_TRACE(c.report);
    fs::remove_all(folder);
    fs::create_directories(folder / "kept");
    std::ofstream(Path("kept/mine")) << "old";
    fs::permissions(Path("kept/mine"), fs::perms(0600));
    fs::create_symlink("kept/mine", Path("link"));
    status.texts.clear();
    platform.QueueFilePath(Path("link"));
    Choose({c.item});
    EXPECT_EQ(status.texts, (std::vector<std::string>{"", c.report}));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_GT(fs::file_size(Path("kept/mine")), 100u);
    EXPECT_EQ(fs::status(Path("kept/mine")).permissions(), fs::perms(0600));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kept"), {}), 1);
  }
}

}  // namespace
