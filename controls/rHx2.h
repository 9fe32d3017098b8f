#pragma once
#include <memory>
#include <vector>

#include "controls/RelaxedColor.h"
#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;

// A scrolling history of one signal level. The audio engine pushes every
// sample; the control keeps one column per pixel of its width, each the
// largest level of its time slice, and draws them oldest (left) to newest
// (right) as vertical strokes or a connected line, with a thin opaque curve
// along their tops.
//
// Threads: SetValueFromPlug on the audio thread; Draw, LevelToY and
// SetTimeSpan on the editor's thread; colour, visibility, floor, release and
// the reset on the thread of the parameter change. What crosses threads is
// relaxed-atomic, and the column arrays are sized once at construction and
// never move, so a push never writes into storage a draw is replacing.
class rHx2 : public IControl, public ZeroObject {
 public:
  rHx2(IPlugBase* plug, IRECT rect, IColor color, int timeParam, const double* rangeLo,
       const double* rangeHi, bool lineMode, bool inverted, bool dbScale, ZeroObjectHub* hub,
       double seconds, double floorDb);

  // Audio thread, once per sample: a level (or a gain reduction 0..1 in
  // inverted mode). Allocates nothing, takes no lock.
  void SetValueFromPlug(double value) noexcept override;
  // Audio thread: n samples at once, oldest first; the same display as n
  // single pushes. The time span in effect at the call applies to all of them.
  void PushBlock(const double* values, int n) noexcept;
  // Audio thread: n samples into each of count displays (values[k] feeds
  // histories[k]), the same as each display's PushBlock, stepped side by side.
  static void PushBlocks(rHx2* const* histories, const double* const* values, int count,
                         int n) noexcept;
  // Audio thread: n rows into up to kRowLanes displays side by side;
  // rows[i][k] is sample i of histories[k] (a null display's lane is idle).
  // A display whose bit in shown is clear takes silence instead.
  static constexpr int kRowLanes = 8;
  static void PushRows(rHx2* const (&histories)[kRowLanes], const double (*rows)[kRowLanes],
                       unsigned shown, int n) noexcept;
  bool Draw(IGraphics* g) override;

  // Release of the trace's follower in milliseconds; 2 ms or less is
  // practically instantaneous, like the attack.
  void SetRelease(double ms) noexcept;
  // Brings the column period and the follower coefficients to the
  // plug-in's sample rate when it is not the one they were computed for, so
  // that the span and the release hold their times at every rate. Runs in
  // the reset after a change of rate, while no block is pushing.
  void FollowSampleRate() noexcept;
  // Recomputes the column period for a span of the history in seconds. The
  // columns already written keep their slices; new ones take the new period.
  void SetTimeSpan(double seconds);
  // The row of a level, re-reading the time span parameter first (that is
  // how a new "History" setting reaches the display).
  float LevelToY(double level);
  // Empties the display: every column level 0 in the current colour.
  void ResetHistory() noexcept;
  void SetFloor(double floorDb, double floorAmp) noexcept {
    mFloorDb = floorDb;
    mFloorAmp = floorAmp;
  }

  int mNumColumns;
  Relaxed<int> mSamplesPerColumn;
  int mSampleCount = 0;
  int mTimeParam;
  std::unique_ptr<Relaxed<double>[]> mColumnLevel;
  std::unique_ptr<RelaxedColor[]> mColumnColor;
  double mEnv = 0.0;
  Relaxed<double> mSeconds;
  double mPeak = 0.0;
  Relaxed<int> mNewest{0};
  RelaxedColor mColor;
  bool mLineMode;
  bool mInverted;
  const double* mRangeLo;
  const double* mRangeHi;
  bool mDbScale;
  Relaxed<bool> mHidden{false};
  Relaxed<double> mFloorDb;
  Relaxed<double> mFloorAmp;
  Relaxed<double> mAttack;
  Relaxed<double> mRelease;
  std::vector<float> mColumnY;

 private:
  double SampleRate() const;
  // Samples per column setting for a span at a rate (truncated).
  int ColumnPeriod(double rate, double seconds) const noexcept;
  // The release time the coefficient stands for, and the rate the period
  // and the coefficients were last computed at.
  double mReleaseMs;
  double mRate;
  friend struct HistoryLanes;
  void CompleteColumn(double peak) noexcept;
};
