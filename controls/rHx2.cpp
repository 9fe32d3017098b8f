/*
 * Turns a stream of levels into a scrolling strip of peak columns and draws it. Pushes reach
 * PushRows, which runs each display's follower and calls CompleteColumn when a time slice is full;
 * Draw walks the ring from the slot after mNewest round to mNewest and maps each level through
 * LevelToY. The coefficients and the column period depend on the sample rate, so FollowSampleRate
 * must run after that changes.
 */
#include "controls/rHx2.h"

#include <algorithm>
#include <cmath>

#include "controls/DisplayMapping.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"
#include "framework/plug/IPlugBase.h"
#include "core/FastMath.h"

namespace {
constexpr double kFollowerConstant = -0.4353339357479107;
constexpr double kInstantMs = 0.001;
constexpr float kOpacityPerAlpha = 0.00390625f;  // 1 / 256

double Coefficient(double sampleRate, double ms) noexcept {
  // The divisor is the time in samples: 100 ms at 44100 Hz is 4410, giving a factor near 0.9999,
  // while kInstantMs is 0.0441 samples and gives about 0.00005, so the follower lands almost on
  // its input at once.
  return FastExpd(kFollowerConstant / (sampleRate * ms * 0.001));
}
}  // namespace

rHx2::rHx2(IPlugBase* plug, IRECT rect, IColor color, int timeParam, const double* rangeLo,
           const double* rangeHi, bool lineMode, bool inverted, bool dbScale, ZeroObjectHub* hub,
           double seconds, double floorDb)
    : IControl(plug, rect),
      ZeroObject(hub),
      mNumColumns(rect.W() + 1),
      mSamplesPerColumn(0),
      mTimeParam(timeParam),
      mColumnLevel(new Relaxed<double>[static_cast<size_t>(mNumColumns)]),
      mColumnColor(new RelaxedColor[static_cast<size_t>(mNumColumns)]),
      mSeconds(seconds),
      mColor(color),
      mLineMode(lineMode),
      mInverted(inverted),
      mRangeLo(rangeLo),
      mRangeHi(rangeHi),
      mDbScale(dbScale),
      mFloorDb(floorDb),
      mFloorAmp(FloorAmpFromDb(floorDb)),
      mColumnY(static_cast<size_t>(mNumColumns), static_cast<float>(rect.B)) {
  const double rate = SampleRate();
  mRate = rate;
  // Rounded to nearest, whereas ColumnPeriod truncates: 5 s at 44100 Hz over 200 pixels is 1102.5
  // samples, 1103 here and 1102 there.
  mSamplesPerColumn = static_cast<int>(seconds * rate / rect.W() + 0.5);
  mAttack = Coefficient(rate, kInstantMs);
  mReleaseMs = kInstantMs;
  mRelease = mAttack.load();
  for (int i = 0; i < mNumColumns; ++i) {
    mColumnLevel[static_cast<size_t>(i)] = 0.0;
    mColumnColor[static_cast<size_t>(i)] = color;
  }
}

double rHx2::SampleRate() const { return mPlug ? mPlug->GetSampleRate() : 44100.0; }

void rHx2::SetValueFromPlug(double value) noexcept { PushBlock(&value, 1); }

void rHx2::PushBlock(const double* values, int n) noexcept {
  rHx2* self = this;
  PushBlocks(&self, &values, 1, n);
}

// The slot is filled before mNewest is moved to it. The colour is stored with the level, so a
// later change of mColor leaves the columns already completed as they are.
void rHx2::CompleteColumn(double peak) noexcept {
  int newest = mNewest.load() + 1;
  if (newest >= mNumColumns) newest = 0;
  mColumnColor[static_cast<size_t>(newest)].SetPacked(mColor.Packed());
  mColumnLevel[static_cast<size_t>(newest)] = peak;
  mNewest = newest;
}

void rHx2::PushBlocks(rHx2* const* histories, const double* const* values, int count,
                      int n) noexcept {
  // Gathered into rows of at most kRowLanes displays, a stretch at a time.
  constexpr int kChunk = 64;
  for (int first = 0; first < count; first += kRowLanes) {
    const int lanes = std::min(kRowLanes, count - first);
    // Lanes past the last display stay null, which PushRows treats as idle: ten displays run as
    // eight and then two.
    rHx2* group[kRowLanes] = {};
    for (int k = 0; k < lanes; ++k) group[k] = histories[first + k];
    for (int done = 0; done < n; done += kChunk) {
      const int chunk = std::min(kChunk, n - done);
      alignas(64) double rows[kChunk][kRowLanes] = {};
      for (int k = 0; k < lanes; ++k)
        for (int i = 0; i < chunk; ++i) rows[i][k] = values[first + k][done + i];
      PushRows(group, rows, ~0u, chunk);
    }
  }
}

void rHx2::SetRelease(double ms) noexcept {
  mReleaseMs = ms <= 2.0 ? kInstantMs : ms;
  mRelease = Coefficient(SampleRate(), mReleaseMs);
}

int rHx2::ColumnPeriod(double rate, double seconds) const noexcept {
  return static_cast<int>(rate * seconds / mRECT.W());
}

void rHx2::SetTimeSpan(double seconds) {
  mSeconds = seconds;
  mSamplesPerColumn = ColumnPeriod(SampleRate(), seconds);
  SetDirty(true);
}

void rHx2::FollowSampleRate() noexcept {
  const double rate = SampleRate();
  if (rate == mRate) return;
  mRate = rate;
  mAttack = Coefficient(rate, kInstantMs);
  mRelease = Coefficient(rate, mReleaseMs);
  // The span the "History" parameter holds now: without an open editor no
  // draw has re-read it yet.
  double seconds = mSeconds;
  if (mPlug && mTimeParam >= 0)
    if (const IParam* span = mPlug->GetParam(mTimeParam)) seconds = span->Value();
  mSeconds = seconds;
  mSamplesPerColumn = ColumnPeriod(rate, seconds);
}

float rHx2::LevelToY(double level) {
  if (mPlug && mTimeParam >= 0) {
    const IParam* span = mPlug->GetParam(mTimeParam);
    if (span && span->Value() != mSeconds) SetTimeSpan(span->Value());
  }
  const double lo = *mRangeLo, hi = *mRangeHi;
  double pos = level;
  if (mDbScale)
    pos = mInverted ? GainReductionPosition(level, mFloorDb, mFloorAmp)
                    : DbPosition(level, mFloorAmp);
  const double top = mRECT.T, bottom = mRECT.B, h = bottom - top;
  double y;
  // With rows 0 to 100 and a range of 0 to 1, position 0.25 gives row 75 here and row 25 when
  // inverted. The limits stop one row short of the base, so even the lowest level leaves a bar one
  // row long.
  if (!mInverted) {
    y = bottom - h * (pos - lo) / (hi - lo);
    if (y < top) y = top;
    else if (y > bottom - 1) y = bottom - 1;
  } else {
    y = top + h * (pos + hi - 1.0) / (hi - lo);
    if (y < top + 1) y = top + 1;
    else if (y > bottom) y = bottom;
  }
  return static_cast<float>(y);
}

// The follower, the running peak and the sample count are left alone, so the slice in progress
// continues.
void rHx2::ResetHistory() noexcept {
  const std::uint32_t color = mColor.Packed();
  for (int i = 0; i < mNumColumns; ++i) {
    mColumnLevel[static_cast<size_t>(i)] = 0.0;
    mColumnColor[static_cast<size_t>(i)].SetPacked(color);
  }
}

bool rHx2::Draw(IGraphics* g) {
  if (mHidden.load()) return true;
  const int w = mRECT.W();
  const int newest = mNewest.load();
  float prevX = static_cast<float>(mRECT.L), prevY = -1.0f;
  for (int i = 0; i < mNumColumns; ++i) {
    // Slot newest + 1 is the oldest: with 201 columns and newest at 4, i = 0 reads slot 5 and i =
    // 200 wraps to slot 4.
    const int k = (newest + 1 + i) % mNumColumns;
    float y = LevelToY(mColumnLevel[static_cast<size_t>(k)].load());
    // LevelToY's limits catch infinities, but NaN fails both comparisons and arrives here, for
    // example 0 / 0 from a range of no height.
    if (!std::isfinite(y)) y = static_cast<float>(mInverted ? mRECT.T + 1 : mRECT.B - 1);
    // There is one more column than pixels, so the first two share the left edge: a width of 4
    // gives offsets 0, 0, 1, 2, 3.
    const float x = static_cast<float>(mRECT.L + (i * w) / mNumColumns);
    mColumnY[static_cast<size_t>(i)] = y;
    const IColor color = mColumnColor[static_cast<size_t>(k)].Get();
    if (mLineMode) {
      g->DrawLine(&color, prevX, prevY < 0.0f ? y : prevY, x, y, nullptr, true);
    } else if (mInverted) {
      g->DrawVerticalLine(&color, static_cast<int>(x), mRECT.T, static_cast<int>(y),
                          static_cast<float>(color.A) * kOpacityPerAlpha);
    } else {
      g->DrawVerticalLine(&color, static_cast<int>(x), static_cast<int>(y), mRECT.B,
                          static_cast<float>(color.A) * kOpacityPerAlpha);
    }
    prevX = x;
    prevY = y;
  }
  IColor curve = mColumnColor[static_cast<size_t>(newest)].Get();
  curve.A = 255;
  int x0 = mRECT.L;
  g->DrawThickCurve(curve, x0, mColumnY.data(), w, 1.0f);
  return true;
}
