/*
 * Draws an overlay card with fixed text fields and a link, and keeps its hit area in step with
 * whether it is open. The constructor collects the plug-in's strings and builds the child controls
 * at shifted offsets; Draw hands the link to the editor, then draws the card and its children
 * itself. mLinkIdx records who has to delete the link.
 */
#include "controls/qexAboutBox.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plug/HostIdentity.h"
#include "framework/plug/IPlugBase.h"

namespace {
// Offsets of the card's text fields and link from its top-left corner.
constexpr IRECT kLinkOffsets(5, 156, 177, 176);
constexpr IRECT kNameOffsets(97, 8, 197, 32);
constexpr IRECT kVersionOffsets(64, 32, 164, 48);
constexpr IRECT kHostOffsets(84, 55, 224, 71);
constexpr IRECT kFormatOffsets(109, 78, 209, 94);
constexpr IRECT kArchOffsets(96, 100, 168, 116);
}  // namespace

const char* qexAboutBox::FormatName(int api) {
  switch (api) {
    case 0: return "VST";
    case 1: return "VST3";
    case 2: return "Audio Units";
    case 3: return "RTAS";
    case 4: return "AAX";
    default: return "Unknown";
  }
}

qexAboutBox::qexAboutBox(IPlugBase* plug, int x, int y, IBitmap* bitmap, IText* style,
                         IRECT* closedArea, ZeroObjectHub* hub, const char* linkURL,
                         const char* backupURL)
    : IBitmapOverlayControl(plug, x, y, -1, bitmap, closedArea, IChannelBlend::kBlendNone),
      ZeroObject(hub) {
  // Without a plug-in the name, version and architecture stay empty and the format reads
  // "Unknown".
  if (plug) {
    mVersionStr = plug->GetEffectVersionStr();
    mNameStr = plug->GetEffectName();
    mArchStr = plug->GetArchString();
    mFormatStr = FormatName(plug->GetAPI());
  } else {
    mFormatStr = FormatName(-1);
  }

  // A box at (10, 20) puts the link at (15, 176, 187, 196).
  mLinkRect = kLinkOffsets.GetShifted(x, y);
  mNameRect = kNameOffsets.GetShifted(x, y);
  mVersionRect = kVersionOffsets.GetShifted(x, y);
  mHostRect = kHostOffsets.GetShifted(x, y);
  mFormatRect = kFormatOffsets.GetShifted(x, y);
  mArchRect = kArchOffsets.GetShifted(x, y);

  mLink = new IURLControl(plug, mLinkRect, linkURL, backupURL);
  mLink->Hide(true);

  mName = std::make_unique<ITextControl>(plug, mNameRect, style, mNameStr.c_str());
  mVersion = std::make_unique<ITextControl>(plug, mVersionRect, style, mVersionStr.c_str());
  mHost = std::make_unique<ITextControl>(plug, mHostRect, style, mHostStr.c_str());
  mFormat = std::make_unique<ITextControl>(plug, mFormatRect, style, mFormatStr.c_str());
  mArch = std::make_unique<ITextControl>(plug, mArchRect, style, mArchStr.c_str());
  mLinkIdx = -1;
}

qexAboutBox::~qexAboutBox() {
  // Once attached, the link is the editor's to delete. A refused link has already been set to
  // null, so the delete does nothing then.
  if (mLinkIdx < 0) delete mLink;
}

bool qexAboutBox::Draw(IGraphics* g) {
  if (mLinkIdx < 0) {
    IGraphics* editor = mGraphics ? mGraphics : g;
    mLinkIdx = editor->AttachControl(mLink);
    // A full editor refuses the link and deletes it; the box then has none.
    if (mLinkIdx < 0) mLink = nullptr;
  }

  // Closed, the box shrinks its hit area to the small one and draws nothing of the card.
  if (!IsOpen()) {
    mTargetRECT = mTargetArea;
    if (mLink) mLink->Hide(true);
    return true;
  }

  const bool drawn = IBitmapControl::Draw(g);
  // Taken from the editor's size at each open draw, so the hit area set below follows a resized
  // editor.
  mOpenArea = IRECT(0, 0, g->Width(), g->Height());
  mName->Draw(g);
  mVersion->Draw(g);
  // The host can only be known once the plug-in runs in it, so the line is
  // refreshed whenever the card is shown.
  mHostStr = mPlug ? GetHostNameStr(mPlug->GetHost()) : GetHostNameStr(kHostUnknown);
  mHost->SetTextFromPlug(mHostStr.c_str());
  mHost->Draw(g);
  mFormat->Draw(g);
  mArch->Draw(g);
  mTargetRECT = mOpenArea;
  if (mLink) {
    mLink->Hide(false);
    mLink->Draw(g);
  }
  return drawn;
}
