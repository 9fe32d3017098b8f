#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/graphics/IControl.h"
#include "framework/plug/WDL_String.h"
#include "core/ZeroObject.h"
#include "presets/PresetText.h"

// The invisible button at the editor's bottom left that opens the preset
// menu: the factory text presets, program (fxp) and bank (fxb) files, and
// the current setting as text in a file or on the clipboard. Every action
// reports on the status line through the hub.
//
// Threads: everything runs on the editor's thread, inside the mouse-down
// handler; dialogs and file access included. Applying a text preset takes
// this control's mutex first and the plug mutex second, never the other way.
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

  // names: the saved parameters' enum names in id order; loadingFlag: the
  // plug-in's flag that tells its band logic a preset is being applied.
  QEX_IPresetControl(IPlugBase* plug, IRECT rect, IRECT anchor, const IColor* color,
                     const char* const* names, bool* loadingFlag, const char* unusedText,
                     ZeroObjectHub* hub);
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
  // What a text file save writes: the current setting as text, cleaned.
  std::string TextPresetForFile() const;
  bool LoadTextPresetFile(const std::string& path);
  // What that load does with the file's text once read (a file read
  // otherwise, such as a pipe).
  bool LoadTextPresetFileText(std::string text);
  void LoadTextPresetClipboard();
  bool ApplyTextPreset(const std::string& text, const std::string& name);
  std::string ExtractPresetName(const std::string& text) const;
  void ParseNamedParams(PresetParseContext& context, const std::string& text) const;
  bool CopyToClipboard(const std::string& text);
  std::string ReadClipboard();

  // Runs under the plug mutex once a text preset is applied and the loading
  // flag is clear again: the plug-in works out here what the flag held back
  // during the load (which crossover bands exist).
  void SetAfterLoad(std::function<void()> afterLoad) { mAfterLoad = std::move(afterLoad); }

  const WDL_String& PresetFolder() const { return mPresetFolder; }
  const IRECT& AnchorRect() const { return mAnchorRect; }

 private:
  void Post(const char* text);
  void SaveProgram(bool bank);
  void LoadProgram(bool bank);
  void SetLoading(bool loading);

  IRECT mAnchorRect;
  const char* const* mParamNames;
  bool* mLoadingFlag;
  std::vector<PresetEntry> mFactoryPresets;
  std::recursive_mutex mMutex;
  WDL_String mPresetFolder;
  std::function<void()> mAfterLoad;
};
