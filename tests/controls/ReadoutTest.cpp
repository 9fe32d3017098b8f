/*
 * Checks the numeric peak readouts: how a held level becomes text and colour, how it decays, and
 * how a click resets it. Two helpers build the variants, one showing output level and the other
 * showing gain reduction in a compact form. Values usually enter through SetValueFromPlug, but
 * tests of text and drawing set mHeld directly to skip the hold logic. All readouts made for one
 * editor share its hub, which is how a click on one reaches the others.
 */
#include <cmath>
#include <optional>

#include "EditorFixture.h"
#include "controls/ITextVU.h"
#include "controls/Palette.h"
#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

const IText kSmall(12, &kColorWhite, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
                   IText::kQualityAntiAliased);

ITextVU* OutputReadout(TestEditor& e, IRECT rect = IRECT(658, 48, 682, 64)) {
  return e.Attach(new ITextVU(e.plug, rect, &kSmall, 30, kColorTransparent, true, e.hub(), 10.0));
}
ITextVU* GainReductionReadout(TestEditor& e, IRECT rect = IRECT(619, 48, 637, 62)) {
  ITextVU* r = new ITextVU(e.plug, rect, &kSmall, 30, kColorTransparent, false, e.hub(), 10.0);
  r->mCompact = true;
  r->mGainReduction = true;
  return e.Attach(r);
}

TEST(Readout, TextsAndColoursOfHeldValues) {
  struct Case {
    bool gainReduction;
    double held;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {false, 0.5, "-6.0", false},   {false, 0.95, "-0.45", false}, {false, 1.0, "0.00", true},
      {false, 2.0, "6.0", true},     {false, 0.0005, "-60.0", false}, {false, 0.0, "-60.0", false},
      {true, 0.5, "6.0", false},     {true, 0.1, "0.9", false},      {true, 0.7, "10.", false},
      {true, 0.999, "60.", false},   {true, 1.0, "60.", false},      {true, 0.0, "0.0", false},
  };
  TestEditor e;
  ITextVU* out = OutputReadout(e);
  ITextVU* gr = GainReductionReadout(e);
  // The same texts under a host's decimal-comma locale.
  for (const bool decimalComma : {false, true}) {
    // Filled only in the second pass and destroyed at the end of it, so the first pass runs under
    // the unchanged locale.
    std::optional<DecimalCommaLocale> german;
    if (decimalComma) {
      ASSERT_TRUE(german.emplace().Active());
    }
    for (const Case& c : cases) {
      ITextVU* r = c.gainReduction ? gr : out;
      SCOPED_TRACE(std::string(c.gainReduction ? "reduction " : "output ") + std::to_string(c.held) +
                   (decimalComma ? " de_DE" : ""));
      r->mHeld = c.held;
      EXPECT_EQ(r->Text(), c.text);
      EXPECT_EQ(r->TextColor(), c.red ? kColorRed : kColorWhite);
    }
  }
}

TEST(Readout, HoldRisesAtOnceAndDecaysPerUpdate) {
  TestEditor e;
  ITextVU* r = OutputReadout(e);
  EXPECT_NEAR(r->mDecay, 0.998549939236392, 1e-14);
  r->SetValueFromPlug(0.6);
  EXPECT_EQ(r->mHeld.load(), 0.6);
  // Every update below the held value multiplies it by mDecay, so the fall depends on the number
  // of calls: 1000 of them bring 0.6 down to about 0.14.
  for (int i = 0; i < 1000; ++i) r->SetValueFromPlug(0.0);
  EXPECT_NEAR(r->mHeld.load(), 0.6 * std::pow(0.998549939236392, 1000), 1e-9);
  EXPECT_NEAR(r->mHeld.load(), 0.14, 0.005);
  r->SetValueFromPlug(-0.8);  // the magnitude counts
  EXPECT_EQ(r->mHeld.load(), 0.8);
}

// The reset goes beyond the clicked control: the other readout and the level follower on the same
// hub return to zero as well.
TEST(Readout, ClickOnAnyReadoutClearsEveryHeldPeak) {
  TestEditor e;
  ITextVU* a = OutputReadout(e);
  ITextVU* b = GainReductionReadout(e);
  a->mHeld = 0.9;
  b->mHeld = 0.4;
  e.plug->mEnv[2].SetValue(0.7);  // a level follower on the same hub
  IMouseMod mod(true);
  b->OnMouseDown(1, 1, &mod);
  EXPECT_EQ(a->mHeld.load(), 0.0);
  EXPECT_EQ(b->mHeld.load(), 0.0);
  EXPECT_EQ(e.plug->mEnv[2].Value(), 0.0);
  a->mHeld = 0.5;
  a->OnMouseDrag(2, 2, 1, 1, &mod);  // every drag event clears again
  EXPECT_EQ(a->mHeld.load(), 0.0);
}

// The readout draws its number; a reading at or over full scale in red.
TEST(Readout, RenderedInItsColour) {
  struct Case {
    double held;
    bool red;
  };
  for (const Case& c : {Case{0.5, false}, Case{1.5, true}}) {
    TestEditor e;
    ITextVU* r = OutputReadout(e, IRECT(100, 100, 160, 130));
    r->mHeld = c.held;
    e.Render();
    int red = 0, white = 0;
    for (int y = 100; y < 130; ++y)
      for (int x = 100; x < 160; ++x) {
        const IColor p = UnpackColor(e.Pixel(x, y));
        // The two colour tests cannot both match a pixel, since one needs green below 60 and the
        // other above 200. Counting more than five matches avoids relying on exact glyph shapes.
        if (p.R > 200 && p.G < 60) ++red;
        if (p.R > 200 && p.G > 200 && p.B > 200) ++white;
      }
    EXPECT_EQ(red > 5, c.red);
    EXPECT_EQ(white > 5, !c.red);
    EXPECT_EQ(e.Pixel(101, 101), TestEditor::kBlank);  // the transparent background leaves the corner
  }
}

}  // namespace
