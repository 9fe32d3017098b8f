/*
 * Keeps recent threshold positions in a ring and paints them as a trail. PushBlock advances the
 * index, stores the position and smooths the output peak into the activity. Draw paints nothing
 * until that activity exceeds the gate, then walks back from the newest slot using colours
 * prepared by the constructor.
 */
#include "controls/IVUFireDisplay.h"

#include <algorithm>
#include <cmath>

#include "controls/Palette.h"
#include "framework/graphics/IGraphics.h"

namespace {
// Below this smoothed output level the trail is not drawn at all.
constexpr double kActivityGate = 0.001;
// After an activity of 1, silence takes about 1380 blocks to fall below the gate.
constexpr double kActivityKeep = 0.995;
}  // namespace

// Rank 0 is fully transparent; rank 44 of 45 gets alpha 195.
IColor IVUFireDisplay::RankColor(int i, int length) {
  return IColor(200 * i / length, 168 * i / length, 120 * i / length, 100 + (-58 * i) / length);
}

IVUFireDisplay::IVUFireDisplay(IPlugBase* plug, IRECT rect)
    : IControl(plug, rect),
      mTop(rect.T),
      mBottom(rect.B),
      mRadius((rect.B - rect.T) / 2) {
  // Circle centres stay one radius from each side, so positions 0 and 1 still fit the rectangle.
  mMinX = rect.L + mRadius;
  mMaxX = rect.R - mRadius;
  for (int i = 0; i < mTrailLength; ++i) mTrailColors[i] = RankColor(i, mTrailLength);
}

void IVUFireDisplay::PushBlock(double position, double outputPeak) noexcept {
  int index = mTrailIndex.load() + 1;
  if (index >= mTrailLength) index = 0;
  // A threshold that went non-finite must not reach the pixel cast in Draw.
  mTrail[index] = std::isfinite(position) ? position : 0.0;
  mTrailIndex = index;
  mActivity = mActivity.load() * kActivityKeep + (1.0 - kActivityKeep) * outputPeak;
}

bool IVUFireDisplay::Draw(IGraphics* g) {
  if (!(mActivity.load() > kActivityGate)) return false;
  const IChannelBlend dodge(IChannelBlend::kBlendColorDodge, 1.0f);
  const int newest = mTrailIndex.load();
  const float span = static_cast<float>(mMaxX - mMinX);
  const int cy = mTop + mRadius;
  int idx = newest;
  for (int k = mTrailLength; k >= 1; --k) {
    const float p = static_cast<float>(mTrail[idx].load());
    const float x = static_cast<float>(mMinX) + span * p;
    // With mRadius 10 the newest circle has radius 8 and the oldest of 45 about 0.42.
    const float radius = static_cast<float>((mRadius - 2 - 0.25) * k / mTrailLength + 0.25);
    g->FillCircle(&mTrailColors[k - 1], static_cast<float>(static_cast<int>(x)),
                  static_cast<float>(cy), radius, &dodge, true);
    idx = idx == 0 ? mTrailLength - 1 : idx - 1;
  }
  const float x = static_cast<float>(mMinX) + span * static_cast<float>(mTrail[newest].load());
  const int left = std::clamp(static_cast<int>(x - 2.0f), mMinX, mMaxX);
  const int right = std::clamp(static_cast<int>(x + 2.0f), mMinX, mMaxX);
  IRECT marker(left, mTop, right, mBottom);
  g->FillIRect(&kColorBlack, &marker);
  return true;
}
