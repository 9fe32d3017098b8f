#pragma once
#include <string>

#include "framework/graphics/IControl.h"

// Draws a text with its style. Works on a graphics object it is not
// attached to, so a control can draw it as a part of itself.
class ITextControl : public IControl {
 public:
  ITextControl(IPlugBase* plug, IRECT rect, IText* style, const char* text = "");
  // Replaces the text; marks dirty when it changed.
  void SetTextFromPlug(const char* text);
  const char* GetTextForPlug() const { return mStr.c_str(); }
  bool Draw(IGraphics* g) override;

 protected:
  IText mText;
  std::string mStr;
};

// Fills its rectangle with a colour and the control's blend.
class IPanelControl : public IControl {
 public:
  IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color,
                IChannelBlend::EBlendMethod blend = IChannelBlend::kBlendNone);
  bool Draw(IGraphics* g) override;

 protected:
  IColor mColor;
};

// An invisible link: a click opens the address, or the backup address when
// that fails or is empty.
class IURLControl : public IControl {
 public:
  IURLControl(IPlugBase* plug, IRECT rect, const char* url, const char* backupURL = nullptr);
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics*) override { return true; }

 protected:
  std::string mURL, mBackupURL;
};
