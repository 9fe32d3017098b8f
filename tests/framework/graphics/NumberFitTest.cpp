#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/graphics/FontResolver.h"
#include "framework/graphics/TextLayout.h"
#include "tests/framework/graphics/FontSetWithoutCondensedFace.h"
#include "tests/framework/graphics/InkBounds.h"
#include "tests/framework/graphics/TestEditorPlug.h"

// Text in fixed boxes where "Futura" has no condensed substitute and is
// drawn in the wide DejaVu Sans: numbers that do not fit at the smallest
// legible size are set smaller still, words are cut.
namespace {

const FontSetWithoutCondensedFace kFonts;

constexpr std::uint32_t kBlack = PackColor(COLOR_BLACK);
const char* const kEllipsis = "\xE2\x80\xA6";

TEST(NumberText, TellsNumbersFromWords) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"-60.0", true}, {"60.", true},       {"0.00", true},     {"+6", true},
      {".5", true},    {"-22.00 dB", true}, {"1000 ms", true},  {"100 %", true},
      {"", false},     {"-", false},        {".", false},       {"1.2.3", false},
      {"2X", false},   {"6 dB ", false},    {"6 ", false},      {"10 2", false},
      {"Mastering Loaded", false},          {"Preset Loaded-> 80s", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text), c.number) << "\"" << c.text << "\"";
}

struct NumberFit : ::testing::Test {
  TestEditorPlug plug{480, 64};
  IGraphics* g = plug.Editor();
  const IRECT all{0, 0, 480, 64};

  void SetUp() override {
    ASSERT_TRUE(kFonts.Ready());
    // The premise: the condensed face is not there to fall back on.
    ASSERT_EQ(ResolveFontFamily("Futura"), "sans-serif");
  }
  // What DrawIText left on a cleared surface.
  IRECT Drawn(IText& style, const char* text, IRECT box) {
    IColor black = COLOR_BLACK;
    IRECT r = all;
    g->FillIRect(&black, &r);
    g->DrawIText(&style, text, &box);
    return InkBounds(g, all, kBlack);
  }
};

TEST_F(NumberFit, NumbersShrinkToFitAndWordsAreCut) {
  enum Fit { kBelowLegible, kCut, kNothing };
  struct Case {
    const char* name;
    IRECT box;
    std::string text;
    Fit fit;
  };
  // The editor's readout boxes and a knob's value box, at size 12.
  const Case cases[] = {
      {"level readout at silence", {10, 8, 34, 24}, "-60.0", kBelowLegible},
      {"level readout", {40, 8, 64, 24}, "-10.5", kBelowLegible},
      {"level readout, two decimals", {70, 8, 94, 24}, "-0.45", kBelowLegible},
      {"narrow reduction readout", {100, 8, 114, 22}, "60.", kBelowLegible},
      {"value with its unit", {120, 8, 150, 24}, "-22.00 dB", kBelowLegible},
      {"words", {160, 8, 190, 24}, "Mastering Loaded", kCut},
      {"a box no number fits", {200, 8, 205, 24}, "-60.0", kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IText style(12, &COLOR_WHITE, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
                IText::kQualityAntiAliased);
    const TextLayout t = LayOutText(g->GetDrawSurface()->context, style, c.text.c_str(), c.box);
    const IRECT lit = Drawn(style, c.text.c_str(), c.box);
    if (c.fit == kNothing) {
      EXPECT_EQ(t.text, "");
      EXPECT_TRUE(lit.Empty());
      continue;
    }
    ASSERT_FALSE(lit.Empty());
    EXPECT_TRUE(c.box.Contains(lit)) << lit.L << "," << lit.R;
    EXPECT_GE(lit.L, c.box.L + kSideMargin);
    EXPECT_LE(lit.R, c.box.R - kSideMargin);
    const double legible = std::ceil(12 * kMinFitScale * 4.0) / 4.0;
    if (c.fit == kBelowLegible) {
      EXPECT_EQ(t.text, c.text);
      EXPECT_LT(t.size, legible);
      // No smaller than it must be: it spans its box but for a pixel or two.
      EXPECT_GE(lit.W(), c.box.W() - 2 * kSideMargin - 2);
    } else {
      EXPECT_EQ(t.size, legible);
      ASSERT_GT(t.text.size(), std::string(kEllipsis).size());
      const std::string head = t.text.substr(0, t.text.size() - std::string(kEllipsis).size());
      EXPECT_EQ(t.text.substr(head.size()), kEllipsis);
      EXPECT_EQ(c.text.compare(0, head.size(), head), 0);
    }
  }
}

}  // namespace
