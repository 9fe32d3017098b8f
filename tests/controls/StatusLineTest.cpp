#include <gtest/gtest.h>

#include "controls/QEX_ITextMSGControl.h"
#include "tests/controls/ControlFixture.h"

namespace {

struct FrameCase {
  int frame;
  int alpha;  // -1: cleared, nothing drawn
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << "frame " << c.frame; }

class StatusLineFade : public ::testing::TestWithParam<FrameCase> {};

// At 30 frames a second the text holds for 150 frames, then alpha is 255 * (180 - frame) / 30, cut
// to a whole number: 246 at frame 151, 127 at 165 and 0 at 180. Frame 181 clears the text.
TEST_P(StatusLineFade, HoldsFiveSecondsAndFadesOverOne) {
  ControlFixture f;
  IText style(14, &COLOR_BLACK);
  auto* line = new QEX_ITextMSGControl(&f.plug, IRECT(100, 2, 540, 28), &style, "", &f.hub);
  f.g->AttachControl(line);
  f.g->OnTimer();
  std::string text = "Preset Saved";
  f.hub.Broadcast(kMsgStatusText, &text);
  for (int i = 0; i < GetParam().frame; ++i) f.g->OnTimer();
  EXPECT_EQ(line->FrameCount(), GetParam().frame);
  EXPECT_EQ(line->LastAlpha(), GetParam().alpha);
  EXPECT_EQ(line->Text().empty(), GetParam().alpha < 0);
}

INSTANTIATE_TEST_SUITE_P(At30Fps, StatusLineFade,
                         ::testing::Values(FrameCase{1, 255}, FrameCase{150, 255}, FrameCase{151, 246},
                                           FrameCase{165, 127}, FrameCase{179, 8}, FrameCase{180, 0},
                                           FrameCase{181, -1}));

TEST(StatusLine, StopsRedrawingOnceClearedAndRestartsOnTheSameText) {
  ControlFixture f;
  IText style(14, &COLOR_BLACK);
  style.mColor.A = 128;
  auto* line = new QEX_ITextMSGControl(&f.plug, IRECT(100, 2, 540, 28), &style, "", &f.hub);
  f.g->AttachControl(line);
  f.g->OnTimer();
  line->SetMessage("A");
  for (int i = 0; i < 100; ++i) f.g->OnTimer();
  line->SetMessage("A");  // same text: the count restarts
  // Without the restart the count would be 265 and the text long gone; at 165 half of 128 remains.
  for (int i = 0; i < 165; ++i) f.g->OnTimer();
  EXPECT_EQ(line->LastAlpha(), 64);  // the style's own alpha fades
  for (int i = 0; i < 16; ++i) f.g->OnTimer();
  EXPECT_TRUE(line->Text().empty());
  f.g->OnTimer();  // one more frame finds it empty
  EXPECT_FALSE(line->IsDirty());
  line->SetMessage("B");
  line->SetMessage("");  // an empty text clears the line at once
  f.g->OnTimer();
  EXPECT_EQ(line->LastAlpha(), -1);
}

}  // namespace
