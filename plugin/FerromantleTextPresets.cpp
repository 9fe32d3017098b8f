/*
 * Passes text presets through memory, without file access.
 */
#include "plugin/Ferromantle.h"

bool Ferromantle::MakeTextPresetFile(std::string& file) {
  file = mTextPresets.SavedText();
  return true;
}

bool Ferromantle::LoadTextPresetFromBytes(const uint8_t* data, size_t size) {
  std::string text;
  // Null data leaves the text empty, and LoadFileText refuses it.
  if (data) text.assign(reinterpret_cast<const char*>(data), size);
  return mTextPresets.LoadFileText(std::move(text));
}
