/*
 * Runs one set of checks twice against a single plug-in instance, first with no locale object and
 * then with one alive. Each pass parses assignment texts into a parameter id, value and warnings,
 * then formats a fixed render summary. Both passes compare with the same literals, so a result
 * that shifts with the locale fails, and the traces name the pass and the assignment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ParamLookup.h"
#include "app/Renderer.h"
#include "core/ParamIds.h"
#include "plugin/Ferromantle.h"
#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

// The command's --set values and printed figures read and write a point in
// the C locale and, for code that runs inside a host, under the host's
// decimal-comma locale alike.
TEST(CommandText, SettingsAndFiguresIgnoreADecimalCommaLocale) {
  struct Case {
    const char* assignment;
    int id;
    double value;
    std::vector<std::string> warnings;
  };
  // The last two rows go past the range on either side: -0.000001e9 reads as -1000, is held at
  // -22, and the warning quotes the number as read, not as typed.
  const Case cases[] = {
      {"Output Gain=2.5", kOutGain, 2.5, {}},
      {"kThreshStart = -7.660969", kThreshStart, -7.660969, {}},
      {"Input Gain=30.5", kInGain, 22.0, {"'Input Gain' 30.5 is outside -22..22; using 22"}},
      {"Input Gain=-0.000001e9", kInGain, -22.0,
       {"'Input Gain' -1000 is outside -22..22; using -22"}},
  };
  Ferromantle plug(IPlugInstanceInfo{"com.Qex-Audio.audiounit.Ferromantle", "Ferromantle_View"});
  for (const bool decimalComma : {false, true}) {
    SCOPED_TRACE(decimalComma ? "de_DE" : "C");
    // Declared outside the if so that the locale object lives until the end of the pass and covers
    // the summary check too.
    std::optional<DecimalCommaLocale> german;
    if (decimalComma) {
      // Without this check, a locale that did not take effect would let the second pass merely
      // repeat the first.
      ASSERT_TRUE(german.emplace().Active());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.assignment);
      ParamSetting setting;
      std::string error;
      std::vector<std::string> warnings;
      ASSERT_TRUE(ParseParamSetting(plug, c.assignment, setting, error, warnings)) << error;
      EXPECT_EQ(setting.id, c.id);
      EXPECT_EQ(setting.value, c.value);
      EXPECT_EQ(warnings, c.warnings);
    }
    ParamSetting setting;
    std::string error;
    std::vector<std::string> warnings;
    // Refused in both passes: a decimal comma must not become readable just because the locale
    // uses one.
    EXPECT_FALSE(ParseParamSetting(plug, "Output Gain=2,5", setting, error, warnings));
    EXPECT_EQ(error, "cannot read '2,5' as a value of 'Output Gain' (a number is expected)");

    // Peaks are linear: 20*log10(0.5) is about -6.02 and 20*log10(0.25) about -12.04, shown to one
    // decimal; the gain reduction is already in dB.
    RenderSummary summary;
    summary.inputPeak = 0.5;
    summary.outputPeak = 0.25;
    summary.largestGainReductionDb = 3.5;
    EXPECT_EQ(SummaryLine(summary),
              "input peak -6.0 dBFS, output peak -12.0 dBFS, largest gain reduction 3.5 dB");
  }
}

}  // namespace
