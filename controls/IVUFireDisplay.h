#pragma once
#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"

class IGraphics;
class IPlugBase;

// The threshold trail: where the gliding threshold stood over the last
// blocks, as a row of overlapping circles, the newest largest and brightest,
// with a black marker at the newest position. It hides itself while the
// output is quiet.
//
// Threads: PushBlock on the audio thread once per block; Draw on the
// editor's thread. Ring, index and activity are relaxed atomics, so a draw
// overlapping a push shows one circle at its old or its new place.
class IVUFireDisplay : public IControl {
 public:
  static constexpr int kMaxColors = 100;
  static constexpr int kRingSize = 99;

  IVUFireDisplay(IPlugBase* plug, IRECT rect);

  // One block: the threshold's position (0 start .. 1 end) and the larger
  // output peak of the block, clamped to [0, 1] by the caller.
  void PushBlock(double position, double outputPeak) noexcept;
  bool Draw(IGraphics* g) override;

  // The circle colour of age rank i (0 oldest) as the constructor fills it.
  static IColor RankColor(int rank, int length);

  IColor mTrailColors[kMaxColors];
  Relaxed<double> mTrail[kRingSize];
  int mTrailLength = 45;
  Relaxed<int> mTrailIndex{0};
  int mTop, mBottom;
  int mMinX, mMaxX;
  int mRadius;
  Relaxed<double> mActivity{0.0};
};
