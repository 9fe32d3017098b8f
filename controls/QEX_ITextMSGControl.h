#pragma once
#include <string>

#include "framework/graphics/IControl.h"
#include "core/ZeroObject.h"

// The editor's status line: a message from the bus stays for five seconds,
// fades out over one more and is then cleared. Time is counted in drawn
// frames, so the line draws itself at every frame while it shows a text,
// and a message waits while the editor is closed.
//
// Threads: messages and drawing both arrive on the editor's thread.
class QEX_ITextMSGControl : public ITextControl, public ZeroObject {
 public:
  static constexpr double kHoldSeconds = 5.0;
  static constexpr double kFadeSeconds = 1.0;

  QEX_ITextMSGControl(IPlugBase* plug, IRECT rect, IText* style, const char* text,
                      ZeroObjectHub* hub);

  // A new text replaces the shown one at once; any text, even the same or
  // an empty one, restarts the hold.
  void SetMessage(std::string text) override;
  bool Draw(IGraphics* g) override;

  int FrameCount() const { return mFrameCount; }
  const std::string& Text() const { return mStr; }
  // The text alpha of the last draw (-1 when nothing was drawn).
  int LastAlpha() const { return mLastAlpha; }

 private:
  int mFrameRate = 0;
  int mFrameCount = 0;
  double mHoldSeconds = 0.0;
  double mFadeSeconds = 0.0;
  int mLastAlpha = -1;
};
