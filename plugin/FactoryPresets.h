#pragma once
#include <array>
#include <string>
#include <vector>

// The factory settings. Each is offered twice: to the host as a preset
// slot filled from a stored state chunk, and in the editor's preset menu
// as a named-parameter text. Both forms come from the same value rows, so a
// slot and its menu entry set the same values.
struct FactoryPreset {
  struct Value {
    int id;
    double value;
  };
  const char* slotName;  // as the host lists it
  const char* menuName;  // as the preset menu shows it (spelled differently in places)
  // The saved parameters that differ from their defaults.
  std::vector<Value> values;
  // The 428-byte state chunk as base64 text; null for "Default", whose slot
  // takes the plug-in's state at the moment it is made.
  const char* chunk;
};

inline constexpr int kNumFactoryPresets = 15;
inline constexpr int kFactoryChunkSize = 428;

const std::array<FactoryPreset, kNumFactoryPresets>& FactoryPresets();

// The value of saved parameter id (0..46) in a factory setting, in the
// parameter's own unit: its row's value, else its default; "Thresh Color"
// holds 1, its minimum, in every row (its default 0 lies below it).
double FactoryPresetValue(const FactoryPreset& preset, int id);

// The menu's text for row index (0..14): a named-parameter text with an
// empty name, every saved parameter in id order, no line end.
std::string MakeFactoryPresetText(int index);
