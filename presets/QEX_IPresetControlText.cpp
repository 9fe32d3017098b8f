// The preset menu's text presets: saving the current setting as text to a
// file or the clipboard, reading it back, and applying a text, all through
// the plug-in's text-preset model.
#include "framework/graphics/IGraphics.h"
#include "framework/platform/IPlatform.h"
#include "framework/plug/IPlugBase.h"
#include "framework/plug/ReplacingFile.h"
#include "core/TextHelpers.h"
#include "presets/PresetFiles.h"
#include "presets/QEX_IPresetControl.h"

namespace {
// With no editor open the clipboard is still reachable, through the default platform.
IPlatform& PlatformOf(IGraphics* gui) { return gui ? gui->Platform() : DefaultPlatform(); }
}  // namespace

void QEX_IPresetControl::SaveTextPreset(bool toFile, bool toClipboard) {
  if (toFile) {
    // Text dialogs open in the platform's default folder and leave the
    // program and bank folder alone.
    WDL_String file(mPlug->GetEffectName());
    WDL_String folder;
    if (IGraphics* gui = GetGUI()) gui->PromptForFile(&file, 1, &folder, "txt");
    SaveTextPresetFile(file.Str());
  }
  if (toClipboard) {
    CopyToClipboard(mTextPresets->SavedText());
    Post("Preset Saved to Clipboard");
  }
}

bool QEX_IPresetControl::SaveTextPresetFile(const std::string& path) {
  const std::string text = mTextPresets->SavedText();
  const bool saved = WriteFileReplacing(path, text.data(), text.size());
  Post(saved ? "Preset File Saved" : "Error Saving");
  return saved;
}

void QEX_IPresetControl::LoadTextPresetFile() {
  WDL_String file;
  WDL_String folder;
  if (IGraphics* gui = GetGUI()) gui->PromptForFile(&file, 0, &folder, "txt");
  // An empty path, as after a cancelled dialog or without an editor, ends the action with no
  // message.
  if (file.GetLength() == 0) return;
  LoadTextPresetFile(file.Str());
}

bool QEX_IPresetControl::LoadTextPresetFile(const std::string& path) {
  std::string text;
  switch (ReadFileLimited(path, kMaxPresetTextBytes, text)) {
    case ReadResult::kCannotOpen: return false;
    case ReadResult::kTooLarge: Post("Error Loading Preset"); return false;
    case ReadResult::kOk: break;
  }
  // LoadFileText posts the outcome itself, so nothing is posted here.
  return mTextPresets->LoadFileText(std::move(text));
}

void QEX_IPresetControl::LoadTextPresetClipboard() {
  // The flag goes up before the clipboard is read, so each early return below must lower it again;
  // Apply lowers it whether it succeeds or fails. SetLoading releases the plug mutex before
  // returning, which leaves Apply free to take the model's mutex first.
  mTextPresets->SetLoading(true);
  std::string text = ReadClipboard();
  // Exactly 65536 bytes still pass; one more is refused before any cleaning or searching.
  if (text.size() > kMaxPresetTextBytes) {
    mTextPresets->SetLoading(false);
    Post("Error Loading Preset");
    return;
  }
  CleanString(text, false);
  const std::string name = ExtractPresetName(text);
  if (name == TextPresets::kNameError) {
    mTextPresets->SetLoading(false);
    Post("Error Loading Preset");
    return;
  }
  // Unlike a file's, the name inside the text reaches the status line, but only from three
  // characters up: "ab" is left out.
  ApplyTextPreset(text, name);
}

bool QEX_IPresetControl::ApplyTextPreset(const std::string& text, const std::string& name) {
  return mTextPresets->Apply(text, name);
}

std::string QEX_IPresetControl::ExtractPresetName(const std::string& text) const {
  // Gives the text between the first pair of double quotes, or kNameError when the effect's head
  // word or either quote is missing.
  return mTextPresets->ExtractName(text);
}

void QEX_IPresetControl::ParseNamedParams(PresetParseContext& context,
                                          const std::string& text) const {
  // Parse resets the pairs but not the names: the caller fills context.names first, in id order,
  // because a name's position there is taken as its parameter id.
  mTextPresets->Parse(context, text);
}

bool QEX_IPresetControl::CopyToClipboard(const std::string& text) {
  // The line feed is added for the clipboard only; a saved file holds SavedText unchanged.
  PlatformOf(GetGUI()).SetClipboardText(text + "\n");
  return true;
}

std::string QEX_IPresetControl::ReadClipboard() { return PlatformOf(GetGUI()).GetClipboardText(); }
