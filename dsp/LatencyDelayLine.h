#pragma once
#include <memory>

// A ring of samples that delays a path by a whole number of samples, so that
// paths around the oversamplers stay in time with those through them. The
// read position starts one slot after the write position: a line of length n
// delays by n - 1 samples. Lengths below 2 are not supported and are held to
// 2 (a delay of one sample).
//
// Threads: Process runs on the audio thread; Resize (which may allocate) and
// Clear run on the thread that reconfigures or resets the plug-in.
class LatencyDelayLine {
 public:
  static constexpr int kMinLength = 2;

  explicit LatencyDelayLine(int length = kMinLength);
  LatencyDelayLine(const LatencyDelayLine&) = delete;
  LatencyDelayLine& operator=(const LatencyDelayLine&) = delete;

  double Process(double x) noexcept {
    *mWrite = x;
    mWrite = mWrite == mLast ? mStorage.get() : mWrite + 1;
    const double y = *mRead;
    mRead = mRead == mLast ? mStorage.get() : mRead + 1;
    return y;
  }

  // Zeroes every allocated slot (also those beyond the length) and puts the
  // positions back to slots 0 and 1.
  void Clear() noexcept;
  // A new length keeps the contents when the capacity suffices (new zeroed
  // storage otherwise) and puts the positions back; the same length changes
  // nothing, so a line switched off and on again plays out what it held.
  void Resize(int length);

  int Length() const noexcept { return mLength; }
  int Capacity() const noexcept { return mCapacity; }
  double Slot(int i) const noexcept { return mStorage[i]; }
  int WriteIndex() const noexcept { return static_cast<int>(mWrite - mStorage.get()); }
  int ReadIndex() const noexcept { return static_cast<int>(mRead - mStorage.get()); }

 private:
  void SetPositions() noexcept;

  std::unique_ptr<double[]> mStorage;
  int mLength = 0;
  int mCapacity = 0;
  double* mWrite = nullptr;
  double* mRead = nullptr;
  double* mLast = nullptr;
};
