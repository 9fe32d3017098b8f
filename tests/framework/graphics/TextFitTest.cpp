#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "framework/graphics/TextLayout.h"
#include "tests/framework/graphics/InkBounds.h"
#include "tests/framework/graphics/TestEditorPlug.h"

// Text in fixed boxes, drawn on the real surface. "Futura" is not installed
// here and is drawn in DejaVu Sans Condensed (see FontResolverTest), which is
// wider: the cases are sized for that face.
namespace {

constexpr std::uint32_t kBlack = PackColor(COLOR_BLACK);
const char* const kEllipsis = "\xE2\x80\xA6";

struct TextFit : ::testing::Test {
  TestEditorPlug plug{480, 64};
  IGraphics* g = plug.Editor();
  const IRECT all{0, 0, 480, 64};
  void Clear() {
    IColor black = COLOR_BLACK;
    IRECT r = all;
    g->FillIRect(&black, &r);
  }
  // What DrawIText left on a cleared surface.
  IRECT Drawn(IText& style, const char* text, IRECT box) {
    Clear();
    g->DrawIText(&style, text, &box);
    return InkBounds(g, all, kBlack);
  }
};

TEST_F(TextFit, TextStaysInsideItsBoxAndIsMeasuredAsDrawn) {
  enum Fit { kAsIs, kSmaller, kCut, kNothing };
  struct Case {
    const char* name;
    int size;
    IText::EAlign align;
    IRECT box;
    std::string text;
    Fit fit;
  };
  const Case cases[] = {
      {"level readout", 12, IText::kAlignCenter, {10, 8, 34, 24}, "-60.0", kSmaller},
      {"reduction readout", 12, IText::kAlignCenter, {40, 8, 58, 22}, "60.", kSmaller},
      {"room to spare", 12, IText::kAlignCenter, {60, 8, 90, 24}, "-6.0", kAsIs},
      {"channel label", 19, IText::kAlignCenter, {92, 4, 106, 28}, "M", kSmaller},
      {"far aligned", 12, IText::kAlignFar, {110, 8, 170, 24}, "1000 ms", kAsIs},
      {"status", 14, IText::kAlignNear, {0, 30, 440, 56}, "Preset Loaded-> Stomp Box(Fuzz) - FREQ",
       kAsIs},
      {"status too long", 14, IText::kAlignNear, {170, 2, 330, 28},
       "Preset Loaded-> " + std::string(60, 'W'), kCut},
      {"box narrower than its margins", 12, IText::kAlignCenter, {400, 8, 402, 24}, "HHHH",
       kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IText style(c.size, &COLOR_WHITE, "Futura", IText::kStyleNormal, c.align, 0,
                IText::kQualityAntiAliased);
    const IRECT lit = Drawn(style, c.text.c_str(), c.box);
    const IRECT measured = g->MeasureIText(&style, c.text.c_str(), &c.box);
    const TextLayout t = LayOutText(g->GetDrawSurface()->context, style, c.text.c_str(), c.box);
    if (c.fit == kNothing) {
      EXPECT_TRUE(lit.Empty());
      EXPECT_TRUE(measured.Empty());
      continue;
    }
    ASSERT_FALSE(lit.Empty());
    EXPECT_TRUE(c.box.Contains(lit)) << lit.L << "," << lit.T << "," << lit.R << "," << lit.B;
    // The measure is the drawn ink, up to the faintest anti-aliased edge.
    EXPECT_TRUE(measured.Contains(lit));
    EXPECT_TRUE(lit.GetPadded(1).Contains(measured));
    // A free pixel at each side, so that boxes side by side never join.
    EXPECT_GE(measured.L, c.box.L + kSideMargin);
    EXPECT_LE(measured.R, c.box.R - kSideMargin);
    switch (c.fit) {
      case kAsIs:
        EXPECT_EQ(t.size, c.size);
        EXPECT_EQ(t.text, c.text);
        break;
      case kSmaller:
        EXPECT_LT(t.size, c.size);
        EXPECT_GE(t.size, c.size * kMinFitScale);
        EXPECT_EQ(t.text, c.text);
        break;
      case kCut: {
        // The smallest size is the smallest quarter pixel at the limit.
        EXPECT_EQ(t.size, std::ceil(c.size * kMinFitScale * 4.0) / 4.0);
        const std::string head = t.text.substr(0, t.text.size() - std::string(kEllipsis).size());
        EXPECT_EQ(t.text.substr(head.size()), kEllipsis);
        EXPECT_GT(head.size(), 20u);
        EXPECT_EQ(c.text.compare(0, head.size(), head), 0);
        // Cut as short as needed, not shorter: to the right edge less a glyph.
        EXPECT_GT(measured.R, c.box.R - 20);
        break;
      }
      case kNothing: break;
    }
  }
}

// The editor's two level readouts, 24 pixels wide and touching: each reading
// stays in its own box with a blank column between them.
TEST_F(TextFit, ReadoutsSideBySideStayApart) {
  IText style(12, &COLOR_WHITE, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
              IText::kQualityAntiAliased);
  const IRECT left(10, 8, 34, 24), right(34, 8, 58, 24);
  for (const char* text : {"-60.0", "-0.45", "-10.5", "22.0"}) {
    SCOPED_TRACE(text);
    const IRECT a = Drawn(style, text, left), b = Drawn(style, text, right);
    EXPECT_TRUE(left.Contains(a));
    EXPECT_TRUE(right.Contains(b));
    EXPECT_LT(a.R, b.L);
    // Still legible: most of the box's width and of the style's height.
    EXPECT_GE(a.W(), 18);
    EXPECT_GE(a.H(), 7);
  }
}

// A cut never splits a character of several bytes.
TEST_F(TextFit, CutKeepsWholeCharacters) {
  IText style(14, &COLOR_WHITE, "Futura", IText::kStyleNormal, IText::kAlignNear, 0,
              IText::kQualityAntiAliased);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "\xC3\xA9";  // é
  const TextLayout t = LayOutText(g->GetDrawSurface()->context, style, text.c_str(), IRECT(0, 0, 60, 20));
  ASSERT_GT(t.text.size(), 3u);
  const std::string head = t.text.substr(0, t.text.size() - 3);
  EXPECT_EQ(head.size() % 2, 0u);
  EXPECT_EQ(text.compare(0, head.size(), head), 0);
}

}  // namespace
