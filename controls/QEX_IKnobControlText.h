#pragma once
#include <string>
#include <vector>

#include "controls/RangeSet.h"
#include "framework/graphics/IControl.h"
#include "core/ZeroObject.h"

// The editor's knob: a filmstrip turned by dragging or the wheel, the value
// printed under it, alternative ranges ("range sets") chosen from its
// context menu, and an A/B point that a Control-click toggles to and back.
//
// Any movement of the knob found when it draws (automation, a dragged
// threshold line, a recall, a range-set change) is pushed to the plug-in
// as if the user had made it.
//
// Threads: the editor's thread only; pushes go through
// IPlugBase::SetParameterFromGUI, which takes the plug mutex.
class QEX_IKnobControlText : public IKnobControl, public ZeroObject {
 public:
  // Menu items of the context menu; range sets follow from kFirstSetItem.
  enum EMenuItem { kSwitchAB = 0, kSetNewAB = 1, kResetDefault = 2, kFirstSetItem = 4 };
  static constexpr double kGearing = 4.0;
  // Characters of the unit text: a space and a unit of up to 14.
  static constexpr size_t kMaxUnitText = 15;

  QEX_IKnobControlText(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, IText* style,
                       ZeroObjectHub* hub);

  void AddRangeSet(const RangeSet& set);
  // Rewrites the parameter to set index and places the knob at value (or
  // at the parameter's current value), clamped into the new range.
  void SelectRangeSet(int index, bool useGiven, double value = 0.0);
  bool HasRangeSets() override { return mSeveralSets; }
  // Selects the first set whose range holds v (v itself is not applied).
  // When none holds it, set 0 (the parameter's full range) is selected and
  // the answer is false.
  bool SelectRangeSetForValue(double v) override;

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  void ShowContextMenu(int x, int y);
  void ToggleABPoint();
  bool Draw(IGraphics* g) override;

  int CurrentSet() const { return mCurrentSet; }
  int NRangeSets() const { return static_cast<int>(mRangeSets.size()); }
  const RangeSet& GetRangeSet(int i) const { return mRangeSets[static_cast<size_t>(i)]; }
  double EnvelopeMin() const { return mEnvelopeMin; }
  double EnvelopeMax() const { return mEnvelopeMax; }
  const IRECT& TextRect() const { return mTextRect; }
  // The box the value text is drawn in: the text rectangle, widened about
  // its centre when the widest value the current set can show (with its
  // unit) needs more room at the style's size, and cut to the editor. The
  // text rectangle's width follows from a count of characters, half the
  // font size each, which real faces exceed; drawn in it the values would
  // be set smaller or cut. Clicks keep to the text rectangle.
  IRECT ValueBox(IGraphics* g);
  const IRECT& KnobRect() const { return mKnobRect; }
  double ABPoint() const { return mABPoint; }
  double PrevValue() const { return mPrevValue; }
  double LastValue() const { return mLastValue; }
  const std::string& UnitText() const { return mUnitText; }

 private:
  void SetStatus(const char* text);
  std::string ValueText(double value) const;

  IText mText;
  IRECT mTextRect;
  IRECT mKnobRect;
  IBitmap mBitmap;
  double mDrawnValue = 0.0;
  std::string mUnitText;
  double mLastValue = 0.0;
  double mPrevValue = 0.0;
  double mABPoint = 0.0;
  bool mSeveralSets = false;
  std::vector<RangeSet> mRangeSets;
  int mCurrentSet = 0;
  double mEnvelopeMax = 0.0, mEnvelopeMin = 0.0;
  // ValueBox as last worked out, and the set and text rectangle it is for.
  IRECT mValueBox;
  int mValueBoxSet = -1;
  IRECT mValueBoxFor;
};
