/*
 * Checks the decibel scale drawn behind the meters: which lines of the table are used for a floor,
 * where they lie, and what is painted. Changing the floor takes two steps, SetFloor and then
 * Recalc, which works out labels and rows again. DrawnLines returns table indexes into mLabels and
 * mTickY, and lines outside the visible range are left out of it. The remaining tests render the
 * scale and read pixels of the ticks and labels.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "controls/DisplayMapping.h"
#include "controls/Palette.h"
#include "controls/vuLines.h"
#include "tests/framework/plug/DecimalCommaLocale.h"

namespace {

const IText kScale(12, &kColorBlack, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
                   IText::kQualityAntiAliased);

vuLines* Scale(TestEditor& e, IRECT rect, double floorDb) {
  return e.Attach(new vuLines(e.plug, rect, kColorBlack, &kScale, kScaleDb, kScaleDbCount, true,
                              e.hub(), 0.0, floorDb));
}

// Rows are 64 + 216 * dB / floor, cut to whole pixels. With a floor of -24 each dB is 9 rows, so
// -1.5 falls at 77.5 and gives 77; with -60 it is 3.6 rows, so -3 falls at 74.8 and gives 74.
TEST(Scale, LabelsAndRowsForEachFloor) {
  struct Case {
    double floorDb;
    std::vector<std::string> labels;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {-24,
       {"-1.5", "-3", "-5", "-7", "-9", "-12", "-14", "-16", "-18", "-20"},
       {77, 91, 109, 127, 145, 172, 190, 208, 226, 244}},
      {-60,
       {"-3", "-6", "-9", "-12", "-16", "-20", "-24", "-28", "-32", "-36", "-44", "-52"},
       {74, 85, 96, 107, 121, 136, 150, 164, 179, 193, 222, 251}},
      {-1, {"-0.1", "-0.2", "-0.3", "-0.4", "-0.6", "-0.8"}, {85, 107, 128, 150, 193, 236}},
  };
  TestEditor e;
  vuLines* s = Scale(e, IRECT(44, 64, 566, 280), -24.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floorDb);
    // As the dB Scale change does it: new floor, then the lines recomputed.
    s->SetFloor(c.floorDb, FloorAmpFromDb(c.floorDb));
    s->Recalc();
    std::vector<std::string> labels;
    std::vector<int> rows;
    // The indexes refer to the whole table, so labels and rows must be looked up through them and
    // not by loop count.
    for (int i : s->DrawnLines()) {
      labels.push_back(s->mLabels[static_cast<size_t>(i)]);
      rows.push_back(static_cast<int>(s->mTickY[static_cast<size_t>(i)].load()));
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(rows, c.rows);
  }
  EXPECT_EQ(s->mLabels[0], " 0");  // padded to two characters by the format
  // The last case above left the floor at -1, which still applies here.
  EXPECT_EQ(s->mTickY[31].load(), 280.0);  // below the floor: on the bottom edge
}

// A scale made under a host's decimal-comma locale has the same labels.
TEST(Scale, LabelsIgnoreADecimalCommaLocale) {
  TestEditor e;
  const vuLines* c = Scale(e, IRECT(44, 64, 566, 280), -24.0);
  // Must come after the first scale and before the second, so that only the second is built under
  // the comma locale.
  DecimalCommaLocale german;
  ASSERT_TRUE(german.Active());
  const vuLines* s = Scale(e, IRECT(44, 64, 566, 280), -24.0);
  EXPECT_EQ(s->mLabels, c->mLabels);
  // Makes sure the compared labels include one with a decimal point.
  EXPECT_NE(std::find(s->mLabels.begin(), s->mLabels.end(), "-1.5"), s->mLabels.end());
}

// Each tick has two parts with a gap for the label between them, and the fraction is taken of half
// the width. For 44 to 566 that is 261 * 0.85 = 221.85, so the left part ends at 265.85, pixel
// 265, and the right one starts at 344.15, pixel 344.
TEST(Scale, TickExtentsDrawn) {
  struct Case {
    IRECT rect;
    double fraction;
    int leftEnd, rightStart;
  };
  const Case cases[] = {
      {IRECT(44, 64, 566, 280), 0.85, 265, 344},  // the history scale
      {IRECT(658, 64, 706, 280), 0.4, 667, 696},  // the output meters' scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    TestEditor e;
    vuLines* s = Scale(e, c.rect, -24.0);
    s->mTickFraction = c.fraction;
    e.Render();
    const int row = 91;  // the -3 dB line
    const std::uint32_t black = PackColor(kColorBlack);
    EXPECT_EQ(e.Pixel(c.rect.L, row), black);
    EXPECT_EQ(e.Pixel(c.leftEnd, row), black);
    EXPECT_EQ(e.Pixel(c.leftEnd + 1, row), TestEditor::kBlank);
    EXPECT_EQ(e.Pixel(c.rightStart - 1, row), TestEditor::kBlank);
    EXPECT_EQ(e.Pixel(c.rightStart, row), black);
    EXPECT_EQ(e.Pixel(c.rect.R - 1, row), black);
    EXPECT_EQ(e.Pixel(c.rect.L, row + 1), TestEditor::kBlank);  // one row thick
    EXPECT_EQ(e.Pixel(c.rect.L, 64 + 2), TestEditor::kBlank);   // the 0 dB line at the top is skipped
  }
}

TEST(Scale, LabelDrawnInTheMiddle) {
  TestEditor e;
  Scale(e, IRECT(44, 64, 566, 280), -24.0);
  e.Render();
  int dark = 0;
  // The searched area is centred on the label, x = 305 and row 91.
  for (int y = 85; y <= 97; ++y)
    for (int x = 293; x < 317; ++x)
      if (UnpackColor(e.Pixel(x, y)).R < 64) ++dark;
  EXPECT_GT(dark, 5);  // "-3" around row 91
}

// A count of zero must pass through both Recalc and drawing without reading a line from the table.
TEST(Scale, EmptyTableDrawsNothing) {
  TestEditor e;
  vuLines* s = e.Attach(new vuLines(e.plug, IRECT(44, 64, 566, 280), kColorBlack, &kScale,
                                    kScaleDb, 0, true, e.hub(), 0.0, -24.0));
  s->Recalc();
  EXPECT_TRUE(s->IsDirty());
  e.Render();
  for (int y = 64; y < 280; y += 3) EXPECT_EQ(e.Pixel(100, y), TestEditor::kBlank);
}

}  // namespace
