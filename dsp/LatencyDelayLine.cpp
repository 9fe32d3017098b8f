#include "dsp/LatencyDelayLine.h"

#include <algorithm>

LatencyDelayLine::LatencyDelayLine(int length) {
  if (length > 0) {
    mStorage = std::make_unique<double[]>(static_cast<size_t>(length));  // zeroed
    mCapacity = length;
  }
  mLength = std::max(length, 0);
  SetPositions();
}

void LatencyDelayLine::SetPositions() noexcept {
  double* base = mStorage.get();
  if (!base) {
    mWrite = mRead = mLast = nullptr;
    return;
  }
  mWrite = base;
  // A one-slot line reads what it just wrote: a delay of n - 1 = 0.
  mRead = mLength > 1 ? base + 1 : base;
  mLast = base + (mLength - 1);
}

void LatencyDelayLine::Clear() noexcept {
  if (mCapacity > 0) std::fill_n(mStorage.get(), mCapacity, 0.0);
  SetPositions();
}

void LatencyDelayLine::Resize(int length) {
  if (length == mLength) return;
  if (mCapacity < length) {
    mStorage = std::make_unique<double[]>(static_cast<size_t>(length));
    mCapacity = length;
  }
  mLength = length;
  SetPositions();
}
