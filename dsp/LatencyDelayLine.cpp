#include "dsp/LatencyDelayLine.h"

#include <algorithm>

namespace {
// The read position starts one slot after the write position, so a ring
// needs two slots; a shorter length would put it (and the last slot)
// outside the storage.
int SupportedLength(int length) noexcept { return std::max(length, LatencyDelayLine::kMinLength); }
}  // namespace

LatencyDelayLine::LatencyDelayLine(int length)
    : mStorage(std::make_unique<double[]>(static_cast<size_t>(SupportedLength(length)))),  // zeroed
      mLength(SupportedLength(length)),
      mCapacity(mLength) {
  SetPositions();
}

void LatencyDelayLine::SetPositions() noexcept {
  double* base = mStorage.get();
  mWrite = base;
  mRead = base + 1;
  mLast = base + (mLength - 1);
}

void LatencyDelayLine::Clear() noexcept {
  std::fill_n(mStorage.get(), mCapacity, 0.0);
  SetPositions();
}

void LatencyDelayLine::Resize(int length) {
  length = SupportedLength(length);
  if (length == mLength) return;
  if (mCapacity < length) {
    mStorage = std::make_unique<double[]>(static_cast<size_t>(length));
    mCapacity = length;
  }
  mLength = length;
  SetPositions();
}
