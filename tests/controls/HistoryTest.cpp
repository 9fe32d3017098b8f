#include <algorithm>
#include <cmath>
#include <vector>

#include "EditorFixture.h"
#include "controls/Palette.h"
#include "controls/ThickCurve.h"
#include "controls/rHx2.h"

namespace {

constexpr IRECT kHistoryRect(44, 64, 566, 280);
constexpr IColor kOpaque(255, 20, 200, 90);

rHx2* History(TestEditor& e, bool inverted, bool lineMode = false, IColor color = kOpaque) {
  return e.Attach(new rHx2(e.plug, kHistoryRect, color, kFadeHorzHx, e.lo(), e.hi(), lineMode,
                           inverted, true, e.hub(), 10.0, -24.0));
}

TEST(History, ColumnsAndColumnPeriod) {
  TestEditor e;
  ASSERT_EQ(e.plug->GetSampleRate(), 44100.0);
  rHx2* h = History(e, false);
  EXPECT_EQ(h->mNumColumns, 523);
  EXPECT_EQ(h->mSamplesPerColumn.load(), 845);
  for (int i = 0; i < 845; ++i) h->SetValueFromPlug(0.5);
  EXPECT_EQ(h->mNewest.load(), 0);  // 845 pushes: the column is not complete
  h->SetValueFromPlug(0.5);
  EXPECT_EQ(h->mNewest.load(), 1);  // the 846th completes it
  EXPECT_EQ(h->mColumnLevel[1].load(), 0.5);
  // A changed span reaches the period at the next draw (truncated there).
  e.plug->GetParam(kFadeHorzHx)->SetUnclamped(5.0);
  h->LevelToY(0.0);
  EXPECT_EQ(h->mSamplesPerColumn.load(), 422);
}

TEST(History, RingOverwritesTheOldestColumn) {
  TestEditor e;
  rHx2* h = History(e, false);
  h->SetTimeSpan(0.001);  // less than a sample per pixel
  EXPECT_EQ(h->mSamplesPerColumn.load(), 0);
  for (int i = 1; i <= 523; ++i) h->SetValueFromPlug(i / 1000.0);  // every push a column
  EXPECT_EQ(h->mNewest.load(), 0);
  EXPECT_EQ(h->mColumnLevel[0].load(), 0.523);
  EXPECT_EQ(h->mColumnLevel[1].load(), 0.001);  // the oldest, next in line
  h->SetValueFromPlug(0.9);
  EXPECT_EQ(h->mColumnLevel[1].load(), 0.9);
}

// Block pushes (as the engine hands over a stretch) must leave exactly the
// columns, follower and slice state that sample-by-sample pushes leave,
// whichever way the blocks fall across column boundaries.
TEST(History, BlockPushMatchesSinglePushes) {
  struct Case {
    int samplesPerColumn;
    int block;
    double releaseMs;
  };
  const Case cases[] = {
      {0, 7, 0.0},      // every push a column
      {3, 64, 50.0},    // many columns per block, slow release across slices
      {845, 64, 0.0},   // columns spanning many blocks
      {63, 64, 300.0},  // a column boundary moving through the block
      {5, 1, 20.0},
  };
  for (const Case& c : cases) {
    TestEditor e;
    // Two displays each way: one taking the signal, one a quieter, slower
    // copy, so that displays stepped together are seen not to mix.
    rHx2* single[2] = {History(e, false), History(e, true)};
    rHx2* block[2] = {History(e, false), History(e, true)};
    for (int k = 0; k < 2; ++k)
      for (rHx2* h : {single[k], block[k]}) {
        h->mSamplesPerColumn = c.samplesPerColumn + 2 * k;
        h->SetRelease(c.releaseMs * (k + 1));
      }
    std::vector<double> x(3000), quiet(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] = (i % 97 == 0) ? NAN : std::sin(0.013 * double(i)) * (i % 11 == 0 ? 1.5 : 0.4);
      quiet[i] = 0.3 * std::cos(0.021 * double(i));
    }
    for (size_t i = 0; i < x.size(); ++i) {
      single[0]->SetValueFromPlug(x[i]);
      single[1]->SetValueFromPlug(quiet[i]);
    }
    for (size_t i = 0; i < x.size(); i += size_t(c.block)) {
      const int n = int(std::min(size_t(c.block), x.size() - i));
      const double* values[2] = {&x[i], &quiet[i]};
      rHx2::PushBlocks(block, values, 2, n);
    }
    SCOPED_TRACE(c.samplesPerColumn);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(block[k]->mNewest.load(), single[k]->mNewest.load()) << k;
      EXPECT_EQ(block[k]->mSampleCount, single[k]->mSampleCount) << k;
      EXPECT_EQ(block[k]->mEnv, single[k]->mEnv) << k;
      EXPECT_EQ(block[k]->mPeak, single[k]->mPeak) << k;
      for (int col = 0; col < single[k]->mNumColumns; ++col)
        ASSERT_EQ(block[k]->mColumnLevel[size_t(col)].load(),
                  single[k]->mColumnLevel[size_t(col)].load()) << k << " " << col;
    }
  }
}

TEST(History, RowsNeverTouchTheFarEdge) {
  struct Case {
    bool inverted;
    double level;
    float y;
  };
  const Case cases[] = {
      {false, 1.0, 64.0f},   // full scale: the top edge
      {false, 0.0, 279.0f},  // silence: one row above the bottom
      {false, 0.05, 279.0f},
      {true, 0.0, 65.0f},    // no reduction: one row below the top
      {true, 0.95, 280.0f},  // reduction past the floor: the bottom edge
  };
  TestEditor e;
  rHx2* normal = History(e, false);
  rHx2* inverted = History(e, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ((c.inverted ? inverted : normal)->LevelToY(c.level), c.y);
  }
}

TEST(History, ReleaseCoefficients) {
  TestEditor e;
  rHx2* h = History(e, false);
  const double instant = h->mAttack;
  h->SetRelease(2.0);
  EXPECT_EQ(h->mRelease.load(), instant);
  h->SetRelease(0.001);
  EXPECT_EQ(h->mRelease.load(), instant);
  h->SetRelease(3.0);
  EXPECT_NEAR(h->mRelease.load(), 0.99671, 1e-5);
}

TEST(History, ColumnsDrawnOldestLeftNewestRight) {
  TestEditor e;
  rHx2* h = History(e, false);
  h->SetTimeSpan(0.001);
  e.plug->GetParam(kFadeHorzHx)->SetUnclamped(0.001);
  for (int i = 0; i < 523; ++i) h->SetValueFromPlug(i < 400 ? 0.0 : 1.0);
  e.Render();
  // The last 123 columns are at full scale, drawn from the top down, at an
  // opacity of alpha / 256 (a trace of the background shows through).
  const std::uint32_t color = PackColor(kOpaque);
  EXPECT_TRUE(NearColor(e.Pixel(560, 150), kOpaque, 1));
  EXPECT_TRUE(NearColor(e.Pixel(560, 279), kOpaque, 1));
  EXPECT_TRUE(NearColor(e.Pixel(565, 150), kOpaque, 1));  // the newest, rightmost
  EXPECT_EQ(e.Pixel(100, 150), TestEditor::kBlank);
  // The silent columns touch only the row above the bottom.
  EXPECT_TRUE(NearColor(e.Pixel(100, 279), kOpaque, 1));
  EXPECT_EQ(e.Pixel(100, 278), TestEditor::kBlank);
  // The outline runs along the tops: opaque on the full-scale columns' top row.
  EXPECT_EQ(e.Pixel(500, 64), color);
}

TEST(History, HiddenAndResetDrawNothing) {
  TestEditor e;
  rHx2* h = History(e, false);
  h->SetTimeSpan(0.001);
  e.plug->GetParam(kFadeHorzHx)->SetUnclamped(0.001);
  for (int i = 0; i < 600; ++i) h->SetValueFromPlug(1.0);
  h->mHidden = true;
  e.Render();
  EXPECT_EQ(e.Pixel(300, 150), TestEditor::kBlank);
  h->mHidden = false;
  h->ResetHistory();
  e.Render();
  EXPECT_EQ(e.Pixel(300, 150), TestEditor::kBlank);
  EXPECT_TRUE(NearColor(e.Pixel(300, 279), kOpaque, 1));
}

TEST(History, LineModeDrawsAConnectedTrace) {
  TestEditor e;
  rHx2* h = History(e, false, true, IColor(255, 200, 0, 0));
  h->SetTimeSpan(0.001);
  e.plug->GetParam(kFadeHorzHx)->SetUnclamped(0.001);
  const double level = 0.5;  // row 118
  for (int i = 0; i < 600; ++i) h->SetValueFromPlug(level);
  e.Render();
  const IColor on = UnpackColor(e.Pixel(300, 118));
  EXPECT_GT(on.R, 170);
  EXPECT_LT(on.G, 60);
  EXPECT_EQ(e.Pixel(300, 200), TestEditor::kBlank);  // nothing below a line
}

struct Line {
  float x1, y1, x2, y2;
};
std::vector<Line> Trace(const std::vector<float>& ys, int n) {
  std::vector<Line> lines;
  TraceThickCurve(10, ys.data(), n, 1.0f, [&](float a, float b, float c, float d) {
    lines.push_back({a, b, c, d});
  });
  return lines;
}

TEST(ThickCurve, FlatCurveHasFiveRungsAndAnEdgeOnePixelLower) {
  const std::vector<Line> lines = Trace({50, 50, 50, 50}, 3);
  ASSERT_EQ(lines.size(), 14u);  // two segments of curve + 5 rungs + edge
  for (int s = 0; s < 2; ++s) {
    const Line* seg = &lines[static_cast<size_t>(s * 7)];
    EXPECT_EQ(seg[0].x1, 10.0f + s);
    EXPECT_EQ(seg[0].y1, 50.0f);
    for (int j = 0; j < 5; ++j) {
      EXPECT_FLOAT_EQ(seg[1 + j].x1, 10.0f + s + 0.25f * j);  // a quarter pixel apart
      EXPECT_FLOAT_EQ(seg[1 + j].y2, 51.0f);
    }
    EXPECT_EQ(seg[6].y1, 51.0f);
    EXPECT_EQ(seg[6].y2, 51.0f);
  }
}

TEST(ThickCurve, SlopesAndDegenerateCounts) {
  EXPECT_TRUE(Trace({5, 6}, 1).empty());  // n = 1 reads two points and draws nothing
  EXPECT_TRUE(Trace({5}, 0).empty());
  // A steep segment needs more rungs: m is the larger motion of the two edges.
  const std::vector<Line> steep = Trace({0, 4, 4}, 2);
  const float k0 = 1.0f / std::sqrt(17.0f), k1 = 1.0f;
  const float qx0 = 10 - k0 * 4, qy0 = k0, qx1 = 11, qy1 = 4 + k1;
  const float m = std::max({1.0f, std::fabs(qx1 - qx0), 4.0f, std::fabs(qy1 - qy0)});
  EXPECT_EQ(steep.size(), static_cast<size_t>(2 + static_cast<int>(4 * m) + 1));
  EXPECT_FLOAT_EQ(steep.front().x1, 10.0f);
  EXPECT_FLOAT_EQ(steep.back().x1, qx0);
  EXPECT_FLOAT_EQ(steep.back().y2, qy1);
}

}  // namespace
