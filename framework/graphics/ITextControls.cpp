/*
 * Small controls that hand their stored text, colour or address to the graphics object, with null
 * arguments replaced by defaults on construction.
 */
#include "framework/graphics/ITextControls.h"

#include "framework/graphics/IGraphics.h"

ITextControl::ITextControl(IPlugBase* plug, IRECT rect, IText* style, const char* text)
    : IControl(plug, rect), mText(style ? *style : IText()), mStr(text ? text : "") {}

void ITextControl::SetTextFromPlug(const char* text) {
  const char* t = text ? text : "";
  // Setting the same text again causes no redraw.
  if (mStr == t) return;
  mStr = t;
  SetDirty(false);
}

bool ITextControl::Draw(IGraphics* g) {
  // DrawIText answers false for an empty text; here having nothing to draw counts as success.
  if (mStr.empty()) return true;
  return g->DrawIText(&mText, mStr.c_str(), &mRECT);
}

IPanelControl::IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color,
                             IChannelBlend::EBlendMethod blend)
    : IControl(plug, rect, -1, IChannelBlend(blend)), mColor(color ? *color : COLOR_BLACK) {}

bool IPanelControl::Draw(IGraphics* g) { return g->FillIRect(&mColor, &mRECT, &mBlend); }

IURLControl::IURLControl(IPlugBase* plug, IRECT rect, const char* url, const char* backupURL)
    : IControl(plug, rect), mURL(url ? url : ""), mBackupURL(backupURL ? backupURL : "") {}

void IURLControl::OnMouseDown(int, int, IMouseMod*) {
  IGraphics* g = GetGUI();
  if (!g) return;
  // An empty address never reaches OpenURL; it counts as not opened, which leads on to the backup.
  const bool opened = !mURL.empty() && g->OpenURL(mURL.c_str());
  if (!opened && !mBackupURL.empty()) g->OpenURL(mBackupURL.c_str());
}
