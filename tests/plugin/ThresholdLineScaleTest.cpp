#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls/HLineControl.h"
#include "controls/Palette.h"
#include "tests/plugin/LayoutEditor.h"

namespace {

// How "dB Scale" reaches the editor: set by the host, or typed into its knob.
enum class Source { kHost, kKnob };

struct FloorCase {
  Source source;
  double floorDb;
  // Rows of the history area (64..280) at which the two thresholds are
  // drawn: -8.75 dB for the start line, -3.25 dB for the end line.
  int startY, stopY;
};

void PrintTo(const FloorCase& c, std::ostream* os) {
  *os << (c.source == Source::kHost ? "host" : "knob") << " floor " << c.floorDb << " dB";
}

class ThresholdLinesOnTheScale : public ::testing::TestWithParam<FloorCase> {
 protected:
  static constexpr double kStartDb = -8.75, kStopDb = -3.25;
  static constexpr int kX = 300;

  void SetFloor(LayoutEditor& ed, const FloorCase& c) {
    if (c.source == Source::kHost) {
      ASSERT_TRUE(ed.host.SetParameter(kMeterScale, c.floorDb));
      ed.editor->Tick();
    } else {
      ed.TypeInto(ed.plug->mRangeKnob[3], std::to_string(static_cast<int>(c.floorDb)).c_str());
    }
    ASSERT_EQ(ed.Value(kMeterScale), c.floorDb);
  }
  // The bar of a line is four rows high, from two above its y.
  static void ExpectBarAt(LayoutEditor& ed, int y, const IColor& color) {
    for (int row = y - 2; row <= y + 1; ++row)
      EXPECT_EQ(ed.g->GetPixel(kX, row), PackColor(color)) << "row " << row;
  }
};

// The lines stand on the scale of the traces under them: a threshold is
// drawn where a level of that many decibels is, at every floor.
TEST_P(ThresholdLinesOnTheScale, AreDrawnAtTheirLevel) {
  const FloorCase& c = GetParam();
  LayoutEditor ed;
  ed.host.SetParameter(kThreshStart, kStartDb);
  ed.host.SetParameter(kThreshStop, kStopDb);
  SetFloor(ed, c);
  ed.editor->Tick();
  HLineControl* lines = ed.plug->mThreshLines;
  EXPECT_EQ(lines->DrawnY(0), c.startY);
  EXPECT_EQ(lines->DrawnY(1), c.stopY);
  ExpectBarAt(ed, c.startY, kColorThreshStartLine);
  ExpectBarAt(ed, c.stopY, kColorThreshStopLine);
}

// A drag sets the threshold under the pointer: halfway up the area is half
// the floor's decibels, and the line then stays where it was let go.
TEST_P(ThresholdLinesOnTheScale, DragSetsTheLevelUnderThePointer) {
  const FloorCase& c = GetParam();
  LayoutEditor ed;
  ed.host.SetParameter(kThreshStart, kStartDb);
  SetFloor(ed, c);
  ed.editor->Tick();
  constexpr int kHalfway = 172;  // (64 + 280) / 2
  ed.editor->Drag(kX, c.startY, kX, kHalfway);
  ed.editor->Tick();
  EXPECT_NEAR(ed.Value(kThreshStart), c.floorDb / 2.0, 0.01);
  EXPECT_NEAR(ed.plug->mThreshLines->DrawnY(0), kHalfway, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, ThresholdLinesOnTheScale,
    ::testing::Values(FloorCase{Source::kHost, -60.0, 95, 75}, FloorCase{Source::kHost, -36.0, 116, 83},
                      FloorCase{Source::kHost, -12.0, 221, 122}, FloorCase{Source::kKnob, -60.0, 95, 75},
                      FloorCase{Source::kKnob, -36.0, 116, 83}, FloorCase{Source::kKnob, -12.0, 221, 122}),
    [](const ::testing::TestParamInfo<FloorCase>& p) {
      return std::string(p.param.source == Source::kHost ? "Host" : "Knob") +
             std::to_string(static_cast<int>(-p.param.floorDb)) + "dB";
    });

}  // namespace
