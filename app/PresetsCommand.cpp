/*
 * Prints the factory presets as a tab-separated table, with each preset's text as an optional last
 * column. RunPresets goes through the arguments before it prints a row, so an unknown option gives
 * an error and no partial list.
 */
#include <cstdio>
#include <string>

#include "app/Command.h"
#include "plugin/FactoryPresets.h"

const char* const kPresetsUsage =
    "usage: ferromantle presets [--text]\n"
    "\n"
    "Lists the 15 factory presets, one line each, tab-separated: number, the\n"
    "name the host lists, and the name the editor's preset menu shows.\n"
    "With --text, the menu's named-parameter text follows as a fourth column.\n";

int RunPresets(const std::vector<std::string>& args) {
  bool withText = false;
  for (const auto& a : args) {
    if (IsHelpFlag(a)) {
      std::fputs(kPresetsUsage, stdout);
      return kExitOk;
    }
    if (a == "--text") {
      withText = true;
      continue;
    }
    return UsageError("presets: unknown option '" + a + "'");
  }
  for (int i = 0; i < kNumFactoryPresets; ++i) {
    const FactoryPreset& p = FactoryPresets()[static_cast<size_t>(i)];
    // Rows count from 1 while the array counts from 0: index 0 prints as 1.
    std::printf("%d\t%s\t%s", i + 1, p.slotName, p.menuName);
    if (withText) std::printf("\t%s", MakeFactoryPresetText(i).c_str());
    std::putchar('\n');
  }
  return kExitOk;
}
