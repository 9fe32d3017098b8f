#include "framework/plug/IPlugAU.h"

bool IPlugAU::WriteClassInfo(HostStateDictionary& dict) {
  ByteChunk chunk;
  if (!SerializeState(&chunk)) return false;
  const std::string name = GetPresetName(GetCurrentPresetIdx());
  dict[kNameKey] = std::vector<uint8_t>(name.begin(), name.end());
  dict[kDataKey] = std::vector<uint8_t>(chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
  return true;
}

bool IPlugAU::ReadClassInfo(const HostStateDictionary& dict) {
  const auto data = dict.find(kDataKey);
  if (data == dict.end() || data->second.empty()) return false;
  ByteChunk chunk;
  chunk.PutBytes(data->second.data(), static_cast<int>(data->second.size()));

  WDL_MutexLock lock(&GetMutex());
  if (UnserializeState(&chunk, 0) < 1) return false;
  // The named preset is only selected, not applied: the data just read is
  // the whole state, and applying the preset first would leave its setting
  // behind whenever the data turned out to be refused.
  if (const auto name = dict.find(kNameKey); name != dict.end()) {
    const std::string text(name->second.begin(), name->second.end());
    const int idx = FindPresetByName(text.c_str());
    if (idx >= 0) SetCurrentPresetIdx(idx);
  }
  RedrawParamControls();
  return true;
}
