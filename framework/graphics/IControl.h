#pragma once
#include <string>
#include <vector>

#include "framework/graphics/IGraphicsStructs.h"
#include "framework/plug/Relaxed.h"

class IGraphics;
class IParam;
class IPlugBase;

// An editor control: a rectangle it draws in, a separate target rectangle
// that takes the mouse (the drawing rectangle unless changed), an optional
// bound parameter and auxiliary parameters, a normalised value, and the
// hidden, grayed, dirty and redraw states.
//
// Threads: the audio thread may call SetValueFromPlug (through
// IGraphics::SetControlFromPlug) while the editor's thread draws, so mValue
// and the dirty and redraw flags are relaxed atomics; everything else
// belongs to the editor's thread.
class IControl {
 public:
  // paramIdx -1: bound to no parameter. The plug-in may be null for a
  // control that is bound to none.
  IControl(IPlugBase* plug, IRECT rect, int paramIdx = -1,
           IChannelBlend blend = IChannelBlend::kBlendNone);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- mouse (all do nothing unless a control says otherwise)
  virtual void OnMouseDown(int x, int y, IMouseMod* mod);
  virtual void OnMouseUp(int x, int y, IMouseMod* mod);
  virtual void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod);
  virtual void OnMouseDblClick(int x, int y, IMouseMod* mod);
  virtual void OnMouseWheel(int x, int y, IMouseMod* mod, int d);

  // Draws the control on g, which need not be the graphics object it is
  // attached to (or it may be attached to none). Answers whether it drew.
  virtual bool Draw(IGraphics* g) = 0;

  // ---- value and redraw
  // Any thread: stores the value and marks the control dirty when it
  // changed; nothing is sent to the plug-in.
  virtual void SetValueFromPlug(double value);
  // Another parameter that the control shows changed (IGraphics passes it
  // normalised). The default marks the control dirty.
  virtual void SetAuxParamValueFromPlug(int auxParamIdx, double value);
  // Marks dirty. With push: limits mValue to [0, 1] and, when bound, sends
  // it to the plug-in (IPlugBase::SetParameterFromGUI, which tells the host
  // and runs the parameter change).
  virtual void SetDirty(bool pushParamToPlug = true);
  // After drawing: dirty := the redraw flag, and the redraw flag is cleared,
  // so a control that asked for a redraw is drawn again next frame.
  virtual void SetClean();
  virtual bool IsDirty() { return mDirty; }
  // Asks for one more frame after the current one.
  void Redraw() { mRedraw = true; }

  virtual void Hide(bool hide);
  virtual void GrayOut(bool gray);
  bool IsHidden() const { return mHide; }
  bool IsGrayed() const { return mGrayed; }

  // Range sets: none in a stock control.
  virtual bool HasRangeSets() { return false; }
  virtual bool SelectRangeSetForValue(double /*value*/) { return false; }

  // ---- text entry
  // Opens a text entry over the rectangle (the control's own by default),
  // filled with the bound parameter's display text; what the user types
  // arrives in TextFromTextEntry. Does nothing when prompting is disabled.
  void PromptUserInput();
  void PromptUserInput(IRECT* textRect);
  // The default reads a number in the bound parameter's own unit, limits it
  // to the parameter's range (a positive number on a range at or below zero
  // counts as its negative), stores its normalised value and pushes it; text
  // that is not one number with an optional unit (ReadTypedNumber), or an
  // unbound control, changes nothing.
  virtual void TextFromTextEntry(const char* text);
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  int GetTextEntryLength() const { return mTextEntryLength; }
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool IsPromptDisabled() const { return mDisablePrompt; }

  // ---- parameters
  int ParamIdx() const { return mParamIdx; }
  IParam* GetParam() const;
  void AddAuxParam(int paramIdx);
  int NAuxParams() const { return static_cast<int>(mAuxParams.size()); }
  int GetAuxParamIdx(int auxIdx) const { return mAuxParams[static_cast<size_t>(auxIdx)]; }
  // The index in the auxiliary list of paramIdx, or -1.
  int AuxParamIdx(int paramIdx) const;

  // ---- geometry and links
  IRECT* GetRECT() { return &mRECT; }
  IRECT* GetTargetRECT() { return &mTargetRECT; }
  void SetTargetArea(IRECT rect) { mTargetRECT = rect; }
  double GetValue() const { return mValue; }
  IPlugBase* GetPlug() const { return mPlug; }
  // The graphics object the control is attached to, else the plug-in's.
  IGraphics* GetGUI() const;
  void SetGUI(IGraphics* g) { mGraphics = g; }
  const IChannelBlend* GetBlend() const { return &mBlend; }

 protected:
  IPlugBase* mPlug;
  IGraphics* mGraphics = nullptr;
  IRECT mRECT, mTargetRECT;
  int mParamIdx;
  IChannelBlend mBlend;
  Relaxed<double> mValue{0.0};
  Relaxed<double> mDefaultValue{-1.0};
  Relaxed<bool> mDirty{true};
  Relaxed<bool> mRedraw{false};
  bool mHide = false;
  bool mGrayed = false;
  int mTextEntryLength = 8;
  bool mDisablePrompt = false;
  std::vector<int> mAuxParams;
};

#include "framework/graphics/IBitmapControls.h"  // IWYU pragma: export
#include "framework/graphics/IKnobControls.h"    // IWYU pragma: export
#include "framework/graphics/ITextControls.h"    // IWYU pragma: export
