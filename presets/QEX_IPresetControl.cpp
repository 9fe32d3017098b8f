/*
 * Builds the preset menu on a mouse click and runs the action that was picked. The main menu's
 * index chooses a file, text or clipboard action; failing that, the submenu's index picks a
 * factory text, which goes to the shared text-preset model. Program and bank files go straight to
 * the plug-in, and their dialogs share one remembered folder that starts as the module's own.
 * Outcomes are broadcast through the hub as status text.
 */
#include "presets/QEX_IPresetControl.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"
#include "core/TextHelpers.h"

namespace {
// The folder of the module that holds this code, with its separator, or
// empty when the path has none.
std::string ModuleFolder() {
  static const int sAnchor = 0;
  const std::string path = GetModulePath(&sAnchor);
  const size_t cut = path.find_last_of("/\\");
  // The + 1 keeps the separator: "/a/b/x.so" gives "/a/b/".
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}
}  // namespace

QEX_IPresetControl::QEX_IPresetControl(IPlugBase* plug, IRECT rect, IRECT anchor,
                                       const IColor* color, TextPresets* textPresets,
                                       const char* /*unusedText*/, ZeroObjectHub* hub)
    : IPanelControl(plug, rect, color),
      ZeroObject(hub),
      mAnchorRect(anchor),
      mTextPresets(textPresets),
      mPresetFolder(ModuleFolder().c_str()) {}

QEX_IPresetControl::~QEX_IPresetControl() = default;

void QEX_IPresetControl::AddFactoryPreset(const std::string& name, const std::string& text) {
  PresetEntry entry;
  entry.name = name;
  entry.text = text;
  // Taken before the push, so the first entry gets 0 and index equals the position in the vector.
  entry.index = static_cast<int>(mFactoryPresets.size());
  mFactoryPresets.push_back(std::move(entry));
}

void QEX_IPresetControl::OnMouseDown(int, int, IMouseMod*) { ShowPresetMenu(); }

void QEX_IPresetControl::Post(const char* text) {
  std::string message = text;
  // The hub gets the address of a local string, so a receiver that keeps the text must copy it
  // before Broadcast returns.
  if (mHub) mHub->Broadcast(kMsgStatusText, &message);
}

void QEX_IPresetControl::ShowPresetMenu() {
  IGraphics* gui = GetGUI();
  if (!gui) return;
  IPopupMenu menu, factory;
  // Separators take up an index too: this item is 0, the separator 1, the first save 2. Adding or
  // moving an item means changing EMenuItem to match.
  menu.AddItem("Factory presets ...", &factory);
  menu.AddSeparator(-1);
  menu.AddItem("Save setting to FXP", -1, 0);
  menu.AddItem("Save bank to FXB", -1, 0);
  menu.AddSeparator(-1);
  menu.AddItem("Load setting from FXP", -1, 0);
  menu.AddItem("Load bank from FXB", -1, 0);
  menu.AddSeparator(-1);
  menu.AddItem("Save setting to text file", -1, 0);
  menu.AddItem("Load setting from text file", -1, 0);
  menu.AddSeparator(-1);
  menu.AddItem("Save setting to clipboard", -1, 0);
  menu.AddItem("Load setting from clipboard", -1, 0);
  // Added in vector order, so the submenu's chosen index can be used directly as an index into
  // mFactoryPresets.
  for (const auto& entry : mFactoryPresets) factory.AddItem(entry.name.c_str(), -1, 0);

  // Leaving here keeps the previous status message; it is cleared only once the menu call has
  // succeeded.
  if (!gui->CreateIPopupMenu(&menu, &mAnchorRect)) return;
  Post("");

  const int chosen = menu.GetChosenItemIdx();
  if (chosen >= 0) {
    switch (chosen) {
      case kSaveFXP: SaveProgram(false); break;
      case kSaveFXB: SaveProgram(true); break;
      case kLoadFXP: LoadProgram(false); break;
      case kLoadFXB: LoadProgram(true); break;
      case kSaveTextFile: SaveTextPreset(true, false); break;
      case kLoadTextFile: LoadTextPresetFile(); break;
      case kSaveClipboard: SaveTextPreset(false, true); break;
      case kLoadClipboard: LoadTextPresetClipboard(); break;
      default: break;  // the submenu's own item and the separators
    }
    return;
  }
  // Reached only when the main menu reports no choice of its own. The range check keeps a negative
  // index out of the vector.
  const int preset = factory.GetChosenItemIdx();
  if (preset >= 0 && preset < static_cast<int>(mFactoryPresets.size())) {
    const PresetEntry& entry = mFactoryPresets[static_cast<size_t>(preset)];
    ApplyTextPreset(entry.text, entry.name);
  }
}

// A cancelled dialog leaves the path empty, which the framework refuses, so
// nothing is written or read and the status line stays cleared.
void QEX_IPresetControl::SaveProgram(bool bank) {
  WDL_String file;
  GetGUI()->PromptForFile(&file, 1, &mPresetFolder, bank ? "fxb" : "fxp");
  if (bank) {
    if (mPlug->SaveBankAsFXB(file.Get())) Post("Saved to FXB");
  } else {
    if (mPlug->SaveProgramAsFXP(file.Get())) Post("Saved to FXP");
  }
}

// The presets-changed notice runs after every load, refused ones included:
// it re-applies whatever the parameters now hold.
void QEX_IPresetControl::LoadProgram(bool bank) {
  WDL_String file;
  GetGUI()->PromptForFile(&file, 0, &mPresetFolder, bank ? "fxb" : "fxp");
  if (bank) {
    if (mPlug->LoadBankFromFXB(file.Get())) Post("Loaded from FXB");
  } else {
    if (mPlug->LoadProgramFromFXP(file.Get())) Post("Loaded from FXP");
  }
  mPlug->PresetsChangedByHost();
}
