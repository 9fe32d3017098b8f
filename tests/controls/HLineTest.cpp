/*
 * Presses, drags and releases the mouse on a control holding two horizontal threshold lines, then
 * checks the line rows, the plug-in parameters and the pixels. LineFixture puts both lines on the
 * same row at 0 dB, so which one answers a press depends on order, locking and hiding. A drag
 * moves LineY at once, while the parameter is checked after the release and DrawnY after the next
 * timer tick.
 */
#include <gtest/gtest.h>

#include "controls/HLineControl.h"
#include "tests/controls/ControlFixture.h"

namespace {

// Top and bottom rows of the control: 216 rows span 24 dB, so 9 rows make 1 dB.
constexpr int kT = 64, kB = 280;

struct LineFixture : ControlFixture {
  LineFixture() {
    // Static, because the control is handed pointers to these colours and outlives this
    // constructor.
    static const IColor c0(255, 255, 0, 0), c1(255, 0, 0, 255);
    lines = new HLineControl(&plug, IRECT(44, kT, 566, kB), &c0, 0, &lo, &hi, nullptr, true, &hub,
                             1.0, 1.0, -24.0);
    lines->AddLine(1, &c1);
    lines->SetParamInDb(true);
    g->AttachControl(lines);
    g->OnTimer();  // both lines at 0 dB: y = T + 1
  }
  double lo = 0.0, hi = 1.0;
  HLineControl* lines;
};

struct GrabCase {
  int dy;
  bool grabbed;
};

// GoogleTest finds this overload by argument type and names the case with it instead of dumping
// its bytes.
void PrintTo(const GrabCase& c, std::ostream* os) { *os << c.dy << " px from the line"; }

class LineGrab : public ::testing::TestWithParam<GrabCase> {};

// The reach excludes 8 itself: a press at row 72 grabs, one at row 73 does not.
TEST_P(LineGrab, WithinEightPixels) {
  LineFixture f;
  ASSERT_EQ(f.lines->LineY(0), kT + 1);
  f.lines->OnMouseDown(300, kT + 1 + GetParam().dy, nullptr);
  EXPECT_EQ(f.lines->IsDragging(), GetParam().grabbed);
  EXPECT_EQ(f.lines->DragLine(), GetParam().grabbed ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Distances, LineGrab,
                         ::testing::Values(GrabCase{7, true}, GrabCase{8, false}, GrabCase{-7, true},
                                           GrabCase{-8, false}, GrabCase{0, true}));

TEST(HLine, ALockedLineIsSkippedForTheNextOne) {
  LineFixture f;
  f.lines->SetLineLocked(0, true);
  f.lines->OnMouseDown(300, kT + 3, nullptr);
  EXPECT_EQ(f.lines->DragLine(), 1);
  // Once dragging, the same line follows the mouse wherever it goes.
  f.lines->OnMouseDrag(300, kT + 150, 0, 147, nullptr);
  EXPECT_EQ(f.lines->DragLine(), 1);
  EXPECT_EQ(f.lines->LineY(1), kT + 150);
}

// lineY is expected during the drag, value in dB after the release.
struct LimitCase {
  int y;
  double value;
  int lineY;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "dragged to y " << c.y; }

class LineLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LineLimits, ValuesStopAtTheParameterRange) {
  const LimitCase& c = GetParam();
  LineFixture f;
  f.lines->OnMouseDown(300, kT + 1, nullptr);
  f.lines->OnMouseDrag(300, c.y, 0, c.y - kT - 1, nullptr);
  EXPECT_EQ(f.lines->LineY(0), c.lineY);
  f.lines->OnMouseUp(300, c.y, nullptr);  // the dragged value reaches the parameter
  EXPECT_NEAR(f.plug.GetParam(0)->Value(), c.value, 1e-4);
}

// At 9 rows per dB, kB + 54 lies 6 dB below the -24 floor, giving -30. Past the -44 minimum the
// value clamps and the line rests at kB - 1, not under the mouse.
INSTANTIATE_TEST_SUITE_P(Edges, LineLimits,
                         ::testing::Values(LimitCase{kT - 20, 0.0, kT + 1},       // above the top
                                           LimitCase{kB, -24.0, kB},              // the floor
                                           LimitCase{kB + 54, -30.0, kB + 54},    // below: still in range
                                           LimitCase{kB + 400, -44.0, kB - 1}));  // past the minimum

TEST(HLine, TheBarTrailsTheMouseUntilTheValueMoves) {
  LineFixture f;
  f.lines->OnMouseDown(300, kT + 1, nullptr);
  f.lines->OnMouseDrag(300, 172, 0, 107, nullptr);
  f.g->OnTimer();
  EXPECT_EQ(f.lines->DrawnY(0), kT + 1);
  EXPECT_EQ(f.lines->LineY(0), 172);  // kept for grabbing
  f.lines->OnMouseUp(300, 172, nullptr);
  f.g->OnTimer();
  EXPECT_NEAR(f.lines->DrawnY(0), 172, 1);
  EXPECT_EQ(f.lines->DrawnY(1), kT + 1);
  // The bar is 4 pixels high across the whole width.
  EXPECT_EQ(f.g->GetPixel(44, f.lines->DrawnY(0)), 0xffff0000u);
  // The right edge 566 is exclusive, so 565 is the last column.
  EXPECT_EQ(f.g->GetPixel(565, f.lines->DrawnY(0) - 2), 0xffff0000u);
}

TEST(HLine, AddLineStopsAtTheLastOfTheLineSlots) {
  ControlFixture f;
  static const IColor c(255, 0, 255, 0);
  double lo = 0.0, hi = 1.0;
  auto* lines = new HLineControl(&f.plug, IRECT(44, kT, 566, kB), &c, 0, &lo, &hi, nullptr, true,
                                 &f.hub, 1.0, 1.0, -24.0);
  f.g->AttachControl(lines);
  // With the constructor's line this asks for ten more than fit.
  for (int i = 1; i < HLineControl::kMaxLines + 10; ++i) lines->AddLine(i % 2, &c);
  EXPECT_EQ(lines->NLines(), HLineControl::kMaxLines);
  f.g->OnTimer();  // draws every line without leaving the arrays
}

TEST(HLine, AHiddenLineIsNotDrawn) {
  LineFixture f;
  f.lines->SetLineHidden(0, true);
  f.g->SetAllControlsDirty();
  f.g->OnTimer();
  EXPECT_EQ(f.g->GetPixel(300, kT + 1), 0xff0000ffu);  // line 1 underneath
}

}  // namespace
