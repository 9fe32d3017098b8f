#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "controls/DisplayMapping.h"
#include "controls/ITextVU.h"
#include "controls/vuLines.h"
#include "framework/graphics/FontResolver.h"
#include "framework/graphics/TextLayout.h"
#include "tests/framework/graphics/FontSetWithoutCondensedFace.h"
#include "tests/framework/graphics/InkBounds.h"
#include "tests/plugin/OpenedPlug.h"

// The editor's numbers where "Futura" has no condensed substitute and is
// drawn in the wide DejaVu Sans: every reading and scale label is drawn
// whole, never cut into the head of another number ("-6…" for "-60.0").
namespace {

const FontSetWithoutCondensedFace kFonts;

constexpr std::uint32_t kBlack = PackColor(COLOR_BLACK);
constexpr int kOutL = 30, kOutR = 31, kGrL = 32, kGrR = 33;

struct NumbersWithoutCondensedFace : OpenedPlug {
  void SetUp() override {
    ASSERT_TRUE(kFonts.Ready());
    ASSERT_EQ(ResolveFontFamily("Futura"), "sans-serif");
    OpenedPlug::SetUp();
  }
  // The text laid out whole inside its box.
  void ExpectWhole(const IText& style, const std::string& text, const IRECT& box) {
    IText s = style;
    const TextLayout t = LayOutText(g->GetDrawSurface()->context, s, text.c_str(), box);
    EXPECT_EQ(t.text, text);
    EXPECT_TRUE(box.Contains(t.ink)) << "\"" << text << "\"";
  }
  IRECT DrawnBy(IControl* c) {
    IColor black = COLOR_BLACK;
    IRECT all(0, 0, 720, 504);
    g->FillIRect(&black, &all);
    c->Draw(g);
    return InkBounds(g, all, kBlack);
  }
};

// Every reading of the four readouts, from below the floor to +40 dB and
// over the whole reduction; and the readings of the empty editor drawn.
TEST_F(NumbersWithoutCondensedFace, ReadoutsShowEveryReadingWhole) {
  for (int idx : {kOutL, kOutR, kGrL, kGrR}) {
    SCOPED_TRACE(idx);
    auto* r = dynamic_cast<ITextVU*>(g->GetControl(idx));
    ASSERT_NE(r, nullptr);
    std::set<std::string> texts;
    if (r->mGainReduction) {
      for (int i = 0; i <= 100000; i += 7) {
        r->mHeld = i / 100000.0;
        texts.insert(r->Text());
      }
    } else {
      for (int cdb = -7000; cdb <= 4000; ++cdb) {
        r->mHeld = std::pow(10.0, cdb / 2000.0);
        texts.insert(r->Text());
      }
    }
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& text : texts) ExpectWhole(r->mTextStyle, text, *r->GetRECT());
  }
  // Silence in each pair, drawn: within its box and apart from its neighbour.
  for (auto [left, right] : {std::pair{kOutL, kOutR}, std::pair{kGrL, kGrR}}) {
    auto* a = static_cast<ITextVU*>(g->GetControl(left));
    auto* b = static_cast<ITextVU*>(g->GetControl(right));
    a->mHeld = b->mHeld = a->mGainReduction ? 1.0 : 0.0;
    EXPECT_EQ(a->Text(), a->mGainReduction ? "60." : "-60.0");
    ExpectWhole(a->mTextStyle, a->Text(), *a->GetRECT());
    const IRECT inkA = DrawnBy(a), inkB = DrawnBy(b);
    EXPECT_TRUE(a->GetRECT()->Contains(inkA));
    EXPECT_TRUE(b->GetRECT()->Contains(inkB));
    EXPECT_GE(inkB.L - inkA.R, 4);
  }
}

TEST_F(NumbersWithoutCondensedFace, ScaleLabelsAreWhole) {
  for (int idx = 39; idx <= 42; ++idx) {
    SCOPED_TRACE(idx);
    auto* scale = dynamic_cast<vuLines*>(g->GetControl(idx));
    ASSERT_NE(scale, nullptr);
    for (double floorDb : {-60.0, -24.0, -1.0}) {
      scale->SetFloor(floorDb, FloorAmpFromDb(floorDb));
      scale->Recalc();
      for (int i : scale->DrawnLines()) {
        const size_t line = static_cast<size_t>(i);
        ExpectWhole(scale->mTextStyle, scale->mLabels[line], scale->LabelBox(scale->mTickY[line]));
      }
    }
  }
}

}  // namespace
