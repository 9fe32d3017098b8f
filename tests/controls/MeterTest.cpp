/*
 * Renders level meters into a test editor and reads back which pixel rows are filled. Levels
 * become positions on a decibel scale between the floor and full scale, and those become rows of a
 * control 216 pixels high. Plain meters fill from an edge, bar meters draw a strip around the
 * level's row, and the range meter fills the band between two levels. Position is also tested on
 * its own, without drawing.
 */
#include <cmath>

#include "EditorFixture.h"
#include "controls/DisplayMapping.h"
#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/IMeterRange.h"
#include "controls/Palette.h"

namespace {

constexpr IRECT kRect(576, 64, 596, 280);  // 216 pixels high
constexpr IColor kOpaque(255, 200, 40, 10);

struct MeterCase {
  const char* name;
  bool bar;
  bool inverted;
  int thickness;
  double floorDb;
  double level;
  int first, last;  // filled rows, -1 for none
};

// The rows each meter fills for a level, read back from the surface.
TEST(Meter, FillsTheRowsOfItsLevel) {
  // 10^(-24/20), about 0.0631, the amplitude at which a meter with a -24 dB floor is just empty.
  const double floorAmp = FloorAmpFromDb(-24.0);
  const MeterCase cases[] = {
      {"normal at 0.5", false, false, 0, -24, 0.5, 118, 279},
      {"normal at full scale", false, false, 0, -24, 1.0, 64, 279},
      {"normal at the floor", false, false, 0, -24, floorAmp, -1, -1},
      {"normal at 0.5, floor -60", false, false, 0, -60, 0.5, 85, 279},
      {"bar 4 at 0.5", true, false, 4, -24, 0.5, 116, 119},
      {"gain reduction at 0.5", false, true, 0, -24, 0.5, 64, 117},
      {"gain reduction of nothing", false, true, 0, -24, 0.0, -1, -1},
      {"gain reduction past the floor", false, true, 0, -24, 0.9369043, 64, 279},
      {"gain-reduction bar 2 at 0.5", true, true, 2, -24, 0.5, 117, 118},
  };
  // Level 0.5 is -6.02 dB, 0.749 of the way up from -24, so 161.8 of 216 pixels are filled and the
  // top row is 118. Inverted meters take the level as the part removed and fill downwards from row
  // 64; 0.9369043 leaves 0.0630957, just at the floor, and fills the whole height.
  for (const MeterCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor f;
    IMeter* m = c.bar ? new IMeterBar(f.plug, kRect, kOpaque, f.lo(), f.hi(), c.inverted, true,
                                      f.hub(), c.floorDb)
                      : new IMeter(f.plug, kRect, kOpaque, f.lo(), f.hi(), c.inverted, true,
                                   f.hub(), c.floorDb);
    // The cast is valid because c.bar also chose the class created above.
    if (c.bar) static_cast<IMeterBar*>(m)->mThickness = c.thickness;
    f.Attach(m);
    m->SetValueFromPlug(c.level);
    f.Render();
    // Scans the middle column from above the control to below it, so rows filled outside its
    // rectangle would show up too.
    const auto rows = RowsOf(f.g, 586, PackColor(kOpaque), 60, 285);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.second, c.last);
    // The bar spans the whole width of the control, and nothing beside it.
    if (c.first >= 0) {
      EXPECT_EQ(f.Pixel(576, c.first), PackColor(kOpaque));
      EXPECT_EQ(f.Pixel(595, c.first), PackColor(kOpaque));
      EXPECT_EQ(f.Pixel(596, c.first), TestEditor::kBlank);
    }
  }
}

TEST(Meter, DecibelPositionsOfTheFloors) {
  TestEditor e;
  Ferromantle* plug = e.plug;
  const double* lo = e.lo();
  const double* hi = e.hi();
  IMeter m(plug, kRect, kOpaque, lo, hi, false, true, nullptr, -60.0);
  EXPECT_NEAR(m.Position(0.5), 0.8997, 1e-4);
  m.SetFloor(-24.0, FloorAmpFromDb(-24.0));
  EXPECT_NEAR(m.mFloorAmp, 0.06309573444801933, 1e-15);
  EXPECT_NEAR(m.Position(0.5), 0.7491, 1e-4);
  // 0.06 lies below the floor amplitude of 0.0631, so the position stops at 0 instead of going
  // negative.
  EXPECT_EQ(m.Position(0.06), 0.0);
  // The plain formula would give 1e-15; the result must be exactly zero.
  EXPECT_EQ(FloorAmpFromDb(-300.0), 0.0);
  // Linear mode takes the level as it is.
  IMeter linear(plug, kRect, kOpaque, lo, hi, false, false, nullptr, -24.0);
  EXPECT_EQ(linear.Position(0.3), 0.3);
}

// The upper level sets the first row and the lower one the end: 0.1 is -20 dB, 36 pixels above the
// bottom edge, so the last filled row is 243.
TEST(Meter, RangeBandLiesBetweenRmsAndSlowPeak) {
  struct Case {
    const char* name;
    double upper, lower;
    int first, last;
  };
  const Case cases[] = {
      {"slow peak above the RMS", 0.5, 0.1, 118, 243},
      {"RMS above the slow peak: the band is turned over and not drawn", 0.1, 0.5, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor e;
    // The meter gets pointers to these, so both must live until Render has run.
    Relaxed<double> upper{c.upper}, lower{c.lower};
    e.Attach(new IMeterRange(e.plug, IRECT(658, 64, 682, 280), kOpaque, &upper, &lower, e.lo(),
                             e.hi(), 6, true, e.hub(), -24.0));
    e.Render();
    const auto rows = RowsOf(e.g, 670, PackColor(kOpaque), 60, 285);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.second, c.last);
    if (c.first < 0) continue;
    EXPECT_EQ(e.Pixel(664, 150), PackColor(kOpaque));  // inset 6 on each side
    EXPECT_EQ(e.Pixel(663, 150), TestEditor::kBlank);
    EXPECT_EQ(e.Pixel(675, 150), PackColor(kOpaque));
    EXPECT_EQ(e.Pixel(676, 150), TestEditor::kBlank);
  }
}

}  // namespace
