/*
 * Holds a message at full strength, fades it and then empties the text, with mFrameCount as the
 * clock. SetMessage winds the clock back to zero; Draw advances it and picks the alpha.
 */
#include "controls/QEX_ITextMSGControl.h"

#include "framework/graphics/IGraphics.h"

QEX_ITextMSGControl::QEX_ITextMSGControl(IPlugBase* plug, IRECT rect, IText* style,
                                         const char* text, ZeroObjectHub* hub)
    : ITextControl(plug, rect, style, text), ZeroObject(hub) {}

void QEX_ITextMSGControl::SetMessage(std::string text) {
  if (text != mStr) {
    SetDirty(false);
    mStr = std::move(text);
  }
  mHoldSeconds = kHoldSeconds;
  mFadeSeconds = kFadeSeconds;
  mFrameCount = 0;
}

bool QEX_ITextMSGControl::Draw(IGraphics* g) {
  mLastAlpha = -1;
  if (mStr.empty()) return true;
  // Ask for the next frame too: the hold and fade advance one frame a draw.
  Redraw();
  ++mFrameCount;
  mFrameRate = g->FPS();
  const double n = mFrameCount;
  const double start = mHoldSeconds * mFrameRate;
  const double end = (mHoldSeconds + mFadeSeconds) * mFrameRate;
  if (n > end) {
    mStr.clear();
    return true;
  }
  IText style = mText;
  if (n > start) {
    // At 60 frames a second start is 300 and end 360, so with a colour alpha of 255 frame 330 gets
    // -30 * 255 / -60 = 127.5, cut to 127.
    const int a = start == end ? 0 : static_cast<int>((n - end) * mText.mColor.A / (start - end));
    style.mColor.A = a;
  }
  mLastAlpha = style.mColor.A;
  IRECT r = mRECT;
  return g->DrawIText(&style, mStr.c_str(), &r);
}
