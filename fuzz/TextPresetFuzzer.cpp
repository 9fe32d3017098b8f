// Text presets: the name extraction, the parser and the whole apply.
#include <cstdint>
#include <string>

#include "fuzz/FuzzPlug.h"
#include "core/ParamIds.h"
#include "presets/PresetText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built from pointer and length, because the input has no terminator and may hold zero bytes.
  const std::string text(reinterpret_cast<const char*>(data), size);
  QEX_IPresetControl* control = FuzzPlug().mPresetControl;
  if (!control) return 0;
  control->ExtractPresetName(text);
  PresetParseContext context;
  // The parser gets its parameter names through the context, so they are filled in before
  // ParseNamedParams runs.
  for (int i = 0; i < kMaxAppliedPairs; ++i) context.names[static_cast<size_t>(i)] = ParamEnumNames[i];
  control->ParseNamedParams(context, text);
  // The trap turns a pair count outside the table into a crash that the fuzzer reports.
  if (context.nPairs < 0 || context.nPairs > kPairTableSize) __builtin_trap();
  control->ApplyTextPreset(text, "Fuzz");
  ParseLeadingInt(text);
  ParseLeadingDouble(text);
  return 0;
}
