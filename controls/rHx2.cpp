#include "controls/rHx2.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/DisplayMapping.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IParam.h"
#include "framework/plug/IPlugBase.h"
#include "plugin/core/FastMath.h"

namespace {
constexpr double kFollowerConstant = -0.4353339357479107;
constexpr double kInstantMs = 0.001;
constexpr float kOpacityPerAlpha = 0.00390625f;  // 1 / 256

double Coefficient(double sampleRate, double ms) noexcept {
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
  mSamplesPerColumn = static_cast<int>(seconds * rate / rect.W() + 0.5);
  mAttack = Coefficient(rate, kInstantMs);
  mRelease = mAttack;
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

void rHx2::CompleteColumn(double peak) noexcept {
  int newest = mNewest.load() + 1;
  if (newest >= mNumColumns) newest = 0;
  mColumnColor[static_cast<size_t>(newest)].SetPacked(mColor.Packed());
  mColumnLevel[static_cast<size_t>(newest)] = peak;
  mNewest = newest;
}

namespace {
// One sample of two displays' followers, as SetValueFromPlug's law: a
// non-finite sample counts as 0, a sample at or above the slice's peak
// raises it and takes the attack, any other the release. Selects, not
// branches: which way a follower moves changes from sample to sample.
inline void StepPair(__m128d v, __m128d& env, __m128d& peak, __m128d attack,
                     __m128d release) noexcept {
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d largest = _mm_set1_pd(std::numeric_limits<double>::max());
  __m128d a = _mm_andnot_pd(sign, v);
  a = _mm_and_pd(a, _mm_cmple_pd(a, largest));  // false for NaN and infinity
  const __m128d rising = _mm_cmpge_pd(a, peak);
  peak = _mm_or_pd(_mm_and_pd(rising, a), _mm_andnot_pd(rising, peak));
  const __m128d coef = _mm_or_pd(_mm_and_pd(rising, attack), _mm_andnot_pd(rising, release));
  env = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(env, a), coef), a);
}
}  // namespace

template <int N>
void rHx2::PushLanes(rHx2* const* histories, const double* const* values, int n) noexcept {
  // Each display's follower is one long chain of dependent arithmetic; run
  // two to a register, the displays' chains overlap instead of queueing. An
  // odd display count pads the last pair with a copy of the last display,
  // whose results are dropped.
  constexpr int P = (N + 1) / 2;
  const double* src[2 * P];
  alignas(16) double env[2 * P], peak[2 * P], attack[2 * P], release[2 * P];
  int count[N], perColumn[N];
  for (int k = 0; k < 2 * P; ++k) {
    const rHx2& h = *histories[k < N ? k : N - 1];
    src[k] = values[k < N ? k : N - 1];
    env[k] = h.mEnv;
    peak[k] = h.mPeak;
    attack[k] = h.mAttack;
    release[k] = h.mRelease.load();
  }
  for (int k = 0; k < N; ++k) {
    count[k] = histories[k]->mSampleCount;
    perColumn[k] = histories[k]->mSamplesPerColumn.load();
  }
  auto step = [&](int from, int to) noexcept {
    __m128d e[P], pk[P], at[P], re[P];
    for (int p = 0; p < P; ++p) {
      e[p] = _mm_load_pd(env + 2 * p);
      pk[p] = _mm_load_pd(peak + 2 * p);
      at[p] = _mm_load_pd(attack + 2 * p);
      re[p] = _mm_load_pd(release + 2 * p);
    }
    for (int i = from; i < to; ++i)
      for (int p = 0; p < P; ++p)
        StepPair(_mm_set_pd(src[2 * p + 1][i], src[2 * p][i]), e[p], pk[p], at[p], re[p]);
    for (int p = 0; p < P; ++p) {
      _mm_store_pd(env + 2 * p, e[p]);
      _mm_store_pd(peak + 2 * p, pk[p]);
    }
  };
  int i = 0;
  while (i < n) {
    // A column spans perColumn + 1 pushes: up to the first display's
    // completing push, no column is due.
    int run = n - i;
    for (int k = 0; k < N; ++k) run = std::min(run, std::max(perColumn[k] - count[k], 0));
    step(i, i + run);
    for (int k = 0; k < N; ++k) count[k] += run;
    i += run;
    if (i == n) break;
    step(i, i + 1);
    ++i;
    for (int k = 0; k < N; ++k) {
      if (count[k]++ < perColumn[k]) continue;
      count[k] = 0;
      histories[k]->CompleteColumn(peak[k]);
      // The next slice starts from the follower, so a long release decays
      // smoothly across columns instead of dropping to the next slice's peak.
      peak[k] = env[k];
    }
  }
  for (int k = 0; k < N; ++k) {
    rHx2& h = *histories[k];
    h.mSampleCount = count[k];
    h.mEnv = env[k];
    h.mPeak = peak[k];
  }
}

void rHx2::PushBlocks(rHx2* const* histories, const double* const* values, int count,
                      int n) noexcept {
  switch (count) {
    case 0: return;
    case 1: return PushLanes<1>(histories, values, n);
    case 2: return PushLanes<2>(histories, values, n);
    case 3: return PushLanes<3>(histories, values, n);
    case 4: return PushLanes<4>(histories, values, n);
    case 5: return PushLanes<5>(histories, values, n);
    default:
      PushLanes<5>(histories, values, n);
      return PushBlocks(histories + 5, values + 5, count - 5, n);
  }
}

void rHx2::SetRelease(double ms) noexcept {
  mRelease = Coefficient(SampleRate(), ms <= 2.0 ? kInstantMs : ms);
}

void rHx2::SetTimeSpan(double seconds) {
  mSeconds = seconds;
  mSamplesPerColumn = static_cast<int>(SampleRate() * seconds / mRECT.W());
  SetDirty(true);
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
    const int k = (newest + 1 + i) % mNumColumns;
    float y = LevelToY(mColumnLevel[static_cast<size_t>(k)].load());
    if (!std::isfinite(y)) y = static_cast<float>(mInverted ? mRECT.T + 1 : mRECT.B - 1);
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
