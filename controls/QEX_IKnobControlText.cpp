#include "controls/QEX_IKnobControlText.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/TextLayout.h"
#include "framework/plug/IPlugBase.h"

namespace {
constexpr double kABTolerance = 2.22045e-10;
constexpr double kDrawTolerance = 2.22045e-11;
constexpr double kWheelStep = 0.02, kWheelStepFine = 0.006, kWheelStepFiner = 0.0005;
constexpr int kTextEntryLength = 6;
// Values between a range's ends whose texts are measured for the value box.
constexpr int kValueBoxSamples = 100;
// Characters of a whole number as printed, minus sign included.
int DigitsOf(double v) { return static_cast<int>(std::to_string(static_cast<int>(v)).size()); }
}  // namespace

QEX_IKnobControlText::QEX_IKnobControlText(IPlugBase* plug, IRECT rect, int paramIdx,
                                           IBitmap* bitmap, IText* style, ZeroObjectHub* hub)
    : IKnobControl(plug, rect, paramIdx, kVertical, kGearing),
      ZeroObject(hub),
      mText(style ? *style : IText()),
      mBitmap(bitmap ? *bitmap : IBitmap()) {
  SetTextEntryLength(kTextEntryLength);
  mKnobRect = IRECT(rect.L, rect.T, rect.L + mBitmap.W, rect.T + mBitmap.H / mBitmap.N);
  DisablePrompt(false);
  const IParam* p = GetParam();
  RangeSet own;
  if (p) {
    own.mDefault = p->GetDefault();
    own.mMin = p->GetMin();
    own.mMax = p->GetMax();
    own.mShape = p->GetShape();
    own.mStep = p->GetStep();
    own.mUnit = p->GetLabel();
  }
  own.mName = "Default Values";
  mEnvelopeMax = own.mMax;
  mEnvelopeMin = own.mMin;
  AddRangeSet(own);
  // Set 0 is the parameter's own range, so selecting it here only places the
  // knob; the parameter keeps a value stored outside its range (Thresh Color
  // starts below its minimum) until something sets it.
  const double stored = p ? p->Value() : 0.0;
  SelectRangeSet(0, false);
  if (IParam* param = GetParam()) param->SetUnclamped(stored);
  mValue = mDrawnValue = mABPoint = mPrevValue = mLastValue = own.NormalizedDefault();
  mCurrentSet = 0;
  mSeveralSets = false;
}

void QEX_IKnobControlText::AddRangeSet(const RangeSet& set) {
  mRangeSets.push_back(set);
  if (mRangeSets.size() > 1) mSeveralSets = true;
  mEnvelopeMin = std::min(mEnvelopeMin, set.mMin);
  mEnvelopeMax = std::max(mEnvelopeMax, set.mMax);
}

void QEX_IKnobControlText::SelectRangeSet(int index, bool useGiven, double value) {
  if (index < 0 || index >= NRangeSets()) return;
  IParam* p = GetParam();
  if (!p) return;
  const RangeSet& s = mRangeSets[static_cast<size_t>(index)];
  const double v = useGiven ? value : p->Value();
  p->SetDefault(s.mDefault);
  p->SetLabel(s.mUnit.c_str());
  p->SetShape(s.mShape);
  p->SetStep(s.mStep);
  p->SetMax(s.mMax);
  p->SetMin(s.mMin);
  p->Set(v);
  // The knob takes the value as the new range limits it: normalised
  // unlimited, a value above the top of a range that starts below zero
  // would count as its negative, and the knob would push that.
  mValue = mLastValue = p->GetNormalized(p->Value());
  mABPoint = mPrevValue = p->GetNormalized(s.mDefault);
  // The text drawn after the value has room for 15 characters, the space
  // included; a longer unit is cut rather than spilling out of the box.
  mUnitText = s.mUnit.empty() ? std::string() : (" " + s.mUnit).substr(0, kMaxUnitText);

  // A box under the knob wide enough for the longest value with its unit.
  const int c = std::max(DigitsOf(s.mMin), DigitsOf(s.mMax)) + p->GetPrecision();
  const int u = static_cast<int>(s.mUnit.size());
  const int size = mText.mSize;
  const int half = ((c + u + 1) / 2) * (size / 2);
  const int cx = mRECT.L + (mRECT.R - mRECT.L) / 2;
  mTextRect = IRECT(cx - 1 - half, mRECT.B - size, cx + half + 1, mRECT.B);
  mCurrentSet = index;
}

bool QEX_IKnobControlText::SelectRangeSetForValue(double v) {
  if (!mSeveralSets) return false;
  for (int i = 0; i < NRangeSets(); ++i) {
    const RangeSet& s = mRangeSets[static_cast<size_t>(i)];
    if (s.mMin <= v && v <= s.mMax) {
      SelectRangeSet(i, false);
      return true;
    }
  }
  // No set holds it: it comes in on the parameter's own range rather than
  // on the edge of whatever set is shown, which may be a narrow one.
  SelectRangeSet(0, false);
  return false;
}

void QEX_IKnobControlText::ToggleABPoint() {
  if (std::fabs(mValue - mABPoint) > kABTolerance) {
    mPrevValue = mLastValue;
    mValue = mLastValue = mABPoint;
  } else {
    mValue = mLastValue = mPrevValue;
    mPrevValue = mABPoint;
  }
  SetDirty(true);
}

void QEX_IKnobControlText::OnMouseDown(int x, int y, IMouseMod* mod) {
  const IMouseMod m = mod ? *mod : IMouseMod();
  if (m.L && mTextRect.Contains(x, y))
    PromptUserInput(&mTextRect);
  else if (m.R || (m.C && m.S))
    ShowContextMenu(x, y);
  else if (m.C && m.L)
    ToggleABPoint();
  else
    OnMouseDrag(x, y, 0, 0, mod);
}

void QEX_IKnobControlText::OnMouseDrag(int, int, int dX, int dY, IMouseMod* mod) {
  double gearing = mGearing;
  if (mod && mod->A)
    gearing *= 10.0;
  else if (mod && mod->S)
    gearing *= 100.0;
  if (mDirection == kVertical)
    mValue += (static_cast<double>(dY) / (mRECT.T - mRECT.B)) / gearing;
  else
    mValue += (static_cast<double>(dX) / (mRECT.R - mRECT.L)) / gearing;
  mLastValue = mValue;
  SetDirty(true);
}

void QEX_IKnobControlText::OnMouseDblClick(int x, int y, IMouseMod*) {
  if (mTextRect.Contains(x, y))
    PromptUserInput(&mTextRect);
  else
    ToggleABPoint();
}

void QEX_IKnobControlText::OnMouseWheel(int x, int y, IMouseMod* mod, int d) {
  double step = kWheelStep;
  if (mod && mod->A)
    step = kWheelStepFine;
  else if (mod && mod->S)
    step = kWheelStepFiner;
  // Over the value text the wheel is left to scrolling; the knob stays.
  if (!mTextRect.Contains(x, y)) mValue += d * step;
  mLastValue = mValue;
  SetDirty(true);
}

void QEX_IKnobControlText::SetStatus(const char* text) {
  if (!mHub) return;
  std::string s(text);
  mHub->Broadcast(kMsgStatusText, &s);
}

void QEX_IKnobControlText::ShowContextMenu(int x, int y) {
  IGraphics* g = GetGUI();
  if (!g) return;
  IPopupMenu menu;
  menu.AddItem("Switch A/B Point");
  menu.AddItem("Set New A/B Point");
  menu.AddItem("Reset All to Default");
  if (mSeveralSets) {
    menu.AddSeparator();
    for (const RangeSet& s : mRangeSets) menu.AddItem(s.mName.c_str());
    menu.CheckItem(mCurrentSet + kFirstSetItem, true);
  }
  IRECT anchor(x, y, x + 10, y + 10);
  IPopupMenu* chosen = g->CreateIPopupMenu(&menu, &anchor);
  const int item = chosen ? chosen->GetChosenItemIdx() : -1;
  if (item >= 0) {
    SetStatus("");
    if (item == kSwitchAB) {
      ToggleABPoint();
    } else if (item == kSetNewAB) {
      mPrevValue = mLastValue;
      mABPoint = mLastValue = mValue;
      SetStatus("Set New A/B Point");
    } else if (item == kResetDefault) {
      mABPoint = mValue = mPrevValue = mLastValue =
          mRangeSets[static_cast<size_t>(mCurrentSet)].NormalizedDefault();
      SetStatus("Reset to Default A/B Point");
    } else if (item >= kFirstSetItem && item - kFirstSetItem < NRangeSets()) {
      const int set = item - kFirstSetItem;
      SelectRangeSet(set, false);
      SetStatus((mRangeSets[static_cast<size_t>(set)].mName + " Loaded").c_str());
    }
  }
  SetDirty(true);
}

bool QEX_IKnobControlText::Draw(IGraphics* g) {
  if (std::fabs(mDrawnValue - mValue) > kDrawTolerance) {
    mDrawnValue = mValue;
    SetDirty(true);
  }
  const int n = std::max(mBitmap.N, 1);
  const int f = static_cast<int>((n - 1) * mValue + 0.5);
  const int frame = f < 0 ? 1 : (f >= n ? n : f + 1);
  IRECT knob = mKnobRect;
  g->DrawBitmap(&mBitmap, &knob, frame, &mBlend);
  if (const IParam* p = GetParam()) {
    const std::string text = ValueText(p->Value());
    if (!text.empty() && !IsGrayed() && !IsHidden()) {
      IRECT box = ValueBox(g);
      g->DrawIText(&mText, text.c_str(), &box);
    }
  }
  return true;
}

std::string QEX_IKnobControlText::ValueText(double value) const {
  const IParam* p = GetParam();
  if (!p) return std::string();
  std::string text;
  p->GetDisplayForHost(value, false, text, false);
  return text.empty() ? text : text + mUnitText;
}

IRECT QEX_IKnobControlText::ValueBox(IGraphics* g) {
  const IParam* p = GetParam();
  if (!g || !p) return mTextRect;
  if (mValueBoxSet == mCurrentSet && mValueBoxFor == mTextRect) return mValueBox;
  // The widest of the set's ends and of evenly spaced values between them.
  const double lo = p->GetMin(), hi = p->GetMax();
  int widest = 0;
  for (int i = 0; i <= kValueBoxSamples; ++i) {
    const std::string text = ValueText(lo + (hi - lo) * i / kValueBoxSamples);
    widest = std::max(widest, g->MeasureIText(&mText, text.c_str()).W());
  }
  IRECT box = mTextRect;
  const int grow = (widest + 2 * kSideMargin - box.W() + 1) / 2;
  if (grow > 0) box = IRECT(box.L - grow, box.T, box.R + grow, box.B);
  mValueBox = box.Intersect(IRECT(0, 0, g->Width(), g->Height()));
  mValueBoxSet = mCurrentSet;
  mValueBoxFor = mTextRect;
  return mValueBox;
}
