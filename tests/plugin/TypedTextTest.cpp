#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/plugin/LayoutEditor.h"

namespace {

struct TypedTextCase {
  const char* name;
  int param;
  const char* typed;           // at most the knob's 6 characters of entry
  std::optional<double> read;  // none: refused
};

void PrintTo(const TypedTextCase& c, std::ostream* os) { *os << c.name << " \"" << c.typed << "\""; }

class TypedText : public ::testing::TestWithParam<TypedTextCase> {};

// A text typed over a knob's value text, as the user clicks and types it, is
// read as a whole: one number, with a decimal point or comma, and a unit
// after it if the user likes; anything else leaves the value as it was.
TEST_P(TypedText, IsReadWholeOrRefused) {
  const TypedTextCase& c = GetParam();
  LayoutEditor ed;
  QEX_IKnobControlText* knob = ed.KnobOf(c.param);
  ASSERT_NE(knob, nullptr);
  ASSERT_FALSE(knob->IsHidden());
  // A value of its own first, which a refused text must leave standing.
  const double before = c.param == kMix ? 37.0 : -3.0;
  ed.TypeInto(knob, c.param == kMix ? "37" : "-3");
  ASSERT_DOUBLE_EQ(ed.Value(c.param), before);

  const size_t entries = ed.editor->Platform().TextEntries().size();
  ed.TypeInto(knob, c.typed);
  ASSERT_EQ(ed.editor->Platform().TextEntries().size(), entries + 1) << "no text entry opened";
  const double expected = c.read.value_or(before);
  EXPECT_NEAR(ed.Value(c.param), expected, 1e-9);
  EXPECT_NEAR(knob->GetValue(), ed.plug->GetParam(c.param)->GetNormalized(expected), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Decibels, TypedText,
    ::testing::Values(TypedTextCase{"Input Gain", kInGain, "5,5", 5.5},
                      TypedTextCase{"Input Gain", kInGain, "-5,5", -5.5},
                      TypedTextCase{"Input Gain", kInGain, "5.5", 5.5},
                      TypedTextCase{"Input Gain", kInGain, "5 dB", 5.0},
                      TypedTextCase{"Input Gain", kInGain, "5,5dB", 5.5},
                      TypedTextCase{"Input Gain", kInGain, "1.5.5", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "1 000", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "5 5", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "0x10", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "abc", std::nullopt},
                      TypedTextCase{"Input Gain", kInGain, "nan", std::nullopt},
                      // A range at or below zero still takes a magnitude as its negative.
                      TypedTextCase{"Threshold-Initial", kThreshStart, "5,5", -5.5},
                      TypedTextCase{"Threshold-Initial", kThreshStart, "5,5 dB", -5.5}));

INSTANTIATE_TEST_SUITE_P(
    Percent, TypedText,
    ::testing::Values(TypedTextCase{"Mix", kMix, "12,5", 12.5},
                      TypedTextCase{"Mix", kMix, "50 %", 50.0},
                      TypedTextCase{"Mix", kMix, "50%", 50.0},
                      TypedTextCase{"Mix", kMix, "12.5.5", std::nullopt},
                      TypedTextCase{"Mix", kMix, "12 5", std::nullopt},
                      TypedTextCase{"Mix", kMix, "0x10", std::nullopt},
                      TypedTextCase{"Mix", kMix, "50 % 5", std::nullopt}));

}  // namespace
