#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/plug/IPlugBase.h"

// What an Audio Unit host keeps of an instance in its project: a small
// dictionary of named byte strings.
using HostStateDictionary = std::map<std::string, std::vector<uint8_t>>;

// The Audio Unit flavour of the plug-in base. On this platform there is no
// component manager; the host layer (framework/host) plays the host's part
// and reaches the plug-in through this class.
class IPlugAU : public IPlugBase {
 public:
  using IPlugBase::IPlugBase;

  static constexpr const char* kNameKey = "name";
  static constexpr const char* kDataKey = "data";

  // "name": the current preset's name; "data": the state chunk as
  // SerializeState writes it into an empty chunk. Answers SerializeState's
  // result (the dictionary is left as it was on false).
  bool WriteClassInfo(HostStateDictionary& dict);
  // Applies "data" from position 0; only an answer of 1 or more counts as
  // success, after which the preset named by "name" (when there is one)
  // becomes current and every control is brought to its parameter. A
  // refused chunk changes nothing.
  bool ReadClassInfo(const HostStateDictionary& dict);
};
