#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "presets/PresetText.h"

class IPlugBase;
class ZeroObjectHub;

// The plug-in's text presets as one model: the text a save writes, the name
// check a load makes, the parser and the step that applies a text to the
// parameters. The preset menu and the plug-in's own text-preset operations
// (which a host or the command reaches through the plug-in base) both go
// through it, so that a text means the same wherever it comes from; results
// are reported on the status line through the hub.
//
// Threads: the editor's or the host's main thread. Applying a text takes
// this model's mutex first and the plug mutex second, never the other way.
class TextPresets {
 public:
  // The answer of ExtractName for a text that is not acceptable.
  static constexpr const char* kNameError = "!error";

  // names: the saved parameters' enum names in id order; loadingFlag: the
  // plug-in's flag that tells its band logic a preset is being applied.
  TextPresets(IPlugBase* plug, const char* const* names, bool* loadingFlag, ZeroObjectHub* hub);
  TextPresets(const TextPresets&) = delete;
  TextPresets& operator=(const TextPresets&) = delete;

  // The current setting as a file or the clipboard keeps it: named
  // "preset", cleaned (no line feed).
  std::string SavedText() const;
  // A text file's content loaded: cleaned, its name checked and applied
  // under the name "preset" (the name inside only decides acceptance). A
  // refusal posts "Error Loading Preset" and changes no parameter.
  bool LoadFileText(std::string text);
  // Applies a text; false when refused.
  bool Apply(const std::string& text, const std::string& name);
  // The name between the text's first two double quotes, or kNameError.
  std::string ExtractName(const std::string& text) const;
  void Parse(PresetParseContext& context, const std::string& text) const;

  // Sets or clears the loading flag, under the plug mutex.
  void SetLoading(bool loading);
  // Runs under the plug mutex once a text preset is applied and the loading
  // flag is clear again: the plug-in works out here what the flag held back
  // during the load (which crossover bands exist).
  void SetAfterLoad(std::function<void()> afterLoad) { mAfterLoad = std::move(afterLoad); }

 private:
  void Post(const char* text) const;

  IPlugBase* mPlug;
  const char* const* mParamNames;
  bool* mLoadingFlag;
  ZeroObjectHub* mHub;
  std::recursive_mutex mMutex;
  std::function<void()> mAfterLoad;
};
