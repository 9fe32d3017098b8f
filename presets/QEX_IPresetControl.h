#pragma once
#include <string>
#include <vector>

#include "framework/graphics/IControl.h"
#include "framework/plug/WDL_String.h"
#include "core/ZeroObject.h"
#include "presets/PresetText.h"
#include "presets/TextPresets.h"

// The invisible button at the editor's bottom left that opens the preset
// menu: the factory text presets, program (fxp) and bank (fxb) files, and
// the current setting as text in a file or on the clipboard. Every action
// reports on the status line through the hub.
//
// The text actions go through the plug-in's text-preset model, which the
// plug-in's own text-preset operations share.
//
// Threads: everything runs on the editor's thread, inside the mouse-down
// handler; dialogs and file access included. Applying a text preset takes
// the model's mutex first and the plug mutex second, never the other way.
class QEX_IPresetControl : public IPanelControl, public ZeroObject {
 public:
  // The menu's item indices.
  enum EMenuItem {
    kFactoryPresets = 0,
    kSaveFXP = 2,
    kSaveFXB = 3,
    kLoadFXP = 5,
    kLoadFXB = 6,
    kSaveTextFile = 8,
    kLoadTextFile = 9,
    kSaveClipboard = 11,
    kLoadClipboard = 12,
  };

  // textPresets: the plug-in's text-preset model, which outlives the control's
  // use of it (the control is deleted with the editor, after the plug-in's
  // members, and touches the model only from its actions).
  QEX_IPresetControl(IPlugBase* plug, IRECT rect, IRECT anchor, const IColor* color,
                     TextPresets* textPresets, const char* unusedText, ZeroObjectHub* hub);
  ~QEX_IPresetControl() override;

  void AddFactoryPreset(const std::string& name, const std::string& text);
  const std::vector<PresetEntry>& FactoryPresets() const { return mFactoryPresets; }

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // Redrawn at every frame.
  bool IsDirty() override { return true; }
  void ShowPresetMenu();

  // ---- text presets
  void SaveTextPreset(bool toFile, bool toClipboard);
  void LoadTextPresetFile();
  // The file actions without their dialogs, for a path given otherwise; each
  // reports as the menu's action does and answers whether it succeeded.
  bool SaveTextPresetFile(const std::string& path);
  bool LoadTextPresetFile(const std::string& path);
  void LoadTextPresetClipboard();
  // The model's, as the menu uses them.
  bool ApplyTextPreset(const std::string& text, const std::string& name);
  std::string ExtractPresetName(const std::string& text) const;
  void ParseNamedParams(PresetParseContext& context, const std::string& text) const;
  bool CopyToClipboard(const std::string& text);
  std::string ReadClipboard();

  const WDL_String& PresetFolder() const { return mPresetFolder; }
  const IRECT& AnchorRect() const { return mAnchorRect; }

 private:
  void Post(const char* text);
  void SaveProgram(bool bank);
  void LoadProgram(bool bank);

  IRECT mAnchorRect;
  TextPresets* mTextPresets;
  std::vector<PresetEntry> mFactoryPresets;
  WDL_String mPresetFolder;
};
