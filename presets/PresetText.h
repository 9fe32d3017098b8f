#pragma once
#include <array>
#include <string>
#include <string_view>

class IPlugBase;

// Named-parameter text presets: one line that names every saved parameter
// with its value, readable and editable by hand and safe to paste through
// the clipboard. The line reads
//   <effect>_MakePresetFromNamedParams("<name>",<count>, <enum name>, <value>, ... );
// with "true"/"false" for switches, whole numbers for integer parameters
// and six decimals for the rest.

inline constexpr std::string_view kNamedParamsSuffix = "_MakePresetFromNamedParams";
// Texts above this size are refused unread: no text preset comes near it.
inline constexpr size_t kMaxPresetTextBytes = 64 * 1024;
// The pair table holds one more entry than there are saved parameters, so
// that a text naming too many pairs is noticed; only the first
// kMaxAppliedPairs entries are ever applied.
inline constexpr int kMaxAppliedPairs = 47;
inline constexpr int kPairTableSize = kMaxAppliedPairs + 1;

// One factory text preset of the preset menu.
struct PresetEntry {
  std::string name;
  std::string text;
  int index = 0;
};

// The parse state of one text: the enum names looked for and the pairs
// found, in the order found.
struct PresetParseContext {
  struct Pair {
    int paramIdx = -1;  // -1: empty
    double value = 0.0;
  };
  std::array<std::string, kMaxAppliedPairs> names;
  std::array<Pair, kPairTableSize> pairs;
  int nPairs = 0;
};

// The effect's head word, "<effect>_MakePresetFromNamedParams".
std::string NamedParamsHead(const IPlugBase& plug);

// The text of the plug-in's current values under name, with its line feed.
// names: the saved parameters' enum names in id order.
std::string MakePresetText(IPlugBase* plug, const char* const* names, const char* name);

// Leading-number readers for hand-edited values: a token that does not
// start with a number reads as 0, and one too large for its type saturates
// (the caller clamps it into the parameter's range afterwards). Only plain
// decimal notation is read: no hex, "inf" or "nan".
int ParseLeadingInt(std::string_view token);
double ParseLeadingDouble(std::string_view token);
