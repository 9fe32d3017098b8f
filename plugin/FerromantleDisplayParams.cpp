#include <climits>

#include "controls/DisplayMapping.h"
#include "controls/HLineControl.h"
#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/IMeterRange.h"
#include "controls/Palette.h"
#include "controls/rHx2.h"
#include "controls/vuLines.h"
#include "plugin/Ferromantle.h"

// The rows of the parameter change that act on the level displays: their
// floor, colours, smoothing, visibility and the history reset. They run
// under the plug mutex on the thread of the change while the editor may be
// drawing; every field written here is a relaxed atomic of its control.
// A control the editor does not have (a null pointer) is skipped.

namespace {
constexpr int kKept = INT_MIN;

int Trunc(double v) { return static_cast<int>(v); }

// Writes a colour component by component. Alpha is always written; a
// component marked kKept never is, and another only when it reaches
// `minimum`, so that a trace keeps its previous tint where the colour knob's
// formula runs out of range.
void Recolour(RelaxedColor& color, int a, int r, int g, int b, int minimum) {
  IColor c = color.Get();
  c.A = a;
  if (r != kKept && r >= minimum) c.R = r;
  if (g != kKept && g >= minimum) c.G = g;
  if (b != kKept && b >= minimum) c.B = b;
  color = c;
}

// The traces and range bars take only components above 0; the meters and
// their bars take every component that is not negative.
constexpr int kTraceMinimum = 1;
constexpr int kMeterMinimum = 0;

template <class Control>
void RecolourEach(Control* const* controls, int count, int a, int r, int g, int b, int minimum) {
  for (int i = 0; i < count; ++i)
    if (controls[i]) Recolour(controls[i]->mColor, a, r, g, b, minimum);
}

template <class Control>
void SetFloorEach(Control* const* controls, int count, double floorDb, double floorAmp) {
  for (int i = 0; i < count; ++i)
    if (controls[i]) controls[i]->SetFloor(floorDb, floorAmp);
}
}  // namespace

void Ferromantle::OnDisplayParamChange(int id) {
  const double v = GetParam(id)->Value();
  const bool on = v != 0.0;
  enum { kIn = 0, kOut = 1, kThreshLeft = 2, kThreshRight = 3, kClip = 4 };
  auto history = [this](int i) -> rHx2* { return mHistory[i]; };
  switch (id) {
    case kFadeHorzHx:
      mHistorySeconds = v;
      break;
    case kMeterScale: {
      mMeterFloorDb = v;
      const double amp = FloorAmpFromDb(v);
      SetFloorEach(mMeter, 4, v, amp);
      SetFloorEach(mMeterRange, 2, v, amp);
      SetFloorEach(mMeterBar, 4, v, amp);
      SetFloorEach(mGrMeterBar, 2, v, amp);
      SetFloorEach(mGrMeter, 2, v, amp);
      rHx2* const before[2] = {history(kIn), history(kOut)};
      SetFloorEach(before, 2, v, amp);
      // The lines stand on the same scale as the traces under them; their
      // next draw puts each one at its new height.
      if (mThreshLines) mThreshLines->SetFloor(v, amp);
      rHx2* const after[3] = {history(kThreshLeft), history(kThreshRight), history(kClip)};
      SetFloorEach(after, 3, v, amp);
      for (int i : {0, 2, 3, 1}) {
        if (!mScale[i]) continue;
        mScale[i]->SetFloor(v, amp);
        mScale[i]->Recalc();
      }
      break;
    }
    case kInColor: {
      mInColor = v;
      const int a = kColorInput.A, r = Trunc(v / 3), g = Trunc(v), b = Trunc(255 - v);
      rHx2* const in[1] = {history(kIn)};
      RecolourEach(in, 1, a, r, g, b, kTraceMinimum);
      RecolourEach(mMeter, 2, a, r, g, b, kMeterMinimum);
      RecolourEach(mMeterRange, 2, a, r, g, b, kTraceMinimum);
      break;
    }
    case kOutColor: {
      mOutColor = v;
      const int a = kColorOutput.A, r = Trunc(255 - v), b = Trunc(v);
      rHx2* const out[1] = {history(kOut)};
      RecolourEach(out, 1, a, r, kKept, b, kTraceMinimum);
      RecolourEach(mMeter + 2, 2, a, r, 0, b, kMeterMinimum);
      break;
    }
    case kClipColor: {
      mClipColor = v;
      const int a = kColorClip.A, r = Trunc(v), g = Trunc(v - 167);
      rHx2* const clip[1] = {history(kClip)};
      RecolourEach(clip, 1, a, r, g, kKept, kTraceMinimum);
      RecolourEach(mGrMeter, 2, a, r, g, 0, kMeterMinimum);
      RecolourEach(mGrMeterBar, 2, 255, r, kColorClipBar.G, 0, kMeterMinimum);
      break;
    }
    case kThreshColor: {
      mThreshColor = v;
      // Alpha 0: the threshold traces show only as their opaque outline.
      rHx2* const left[1] = {history(kThreshLeft)};
      rHx2* const right[1] = {history(kThreshRight)};
      RecolourEach(left, 1, 0, kKept, Trunc(0.5 * v), Trunc(0.3 * v + 60), kTraceMinimum);
      RecolourEach(right, 1, 0, Trunc(0.3 * v + 130), kKept, Trunc(0.5 * v), kTraceMinimum);
      break;
    }
    // The smoothing knobs set half the release the traces use.
    case kInSmooth:
      if (history(kIn)) history(kIn)->SetRelease(2.0 * v);
      break;
    case kOutSmooth:
      if (history(kOut)) history(kOut)->SetRelease(2.0 * v);
      break;
    case kClipSmooth:
      if (history(kClip)) history(kClip)->SetRelease(2.0 * v);
      break;
    case kInBypass:
      mShowIn = on;
      if (history(kIn)) history(kIn)->mHidden = !on;
      break;
    case kThreshBypass:
      mShowThresh = on;
      if (history(kThreshLeft)) history(kThreshLeft)->mHidden = !on;
      if (history(kThreshRight)) history(kThreshRight)->mHidden = !on;
      break;
    case kOutBypass:
      mShowOut = on;
      if (history(kOut)) history(kOut)->mHidden = !on;
      break;
    case kClipBypass:
      mShowClip = on;
      if (history(kClip)) history(kClip)->mHidden = !on;
      break;
    case kPause:
      mPause = on;
      break;
    case kHistoryReset:
      for (rHx2* h : mHistory)
        if (h) h->ResetHistory();
      break;
    default:
      break;
  }
}
