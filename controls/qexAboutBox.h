#pragma once
#include <memory>
#include <string>

#include "framework/graphics/IControl.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;
class IURLControl;
class ITextControl;

// The about card: an overlay that lies closed over a small area at the top
// left of the editor and, opened by a click there, shows the card with the
// effect's name, version, host, plug-in format and processor architecture,
// plus an invisible link to the maker's product page. While it is open the
// whole editor is its hit area, so the next click anywhere but on the link
// closes it. It is bound to no parameter: opening and closing it reaches
// neither the plug-in nor the host.
//
// The link control is made with the box but handed to the editor the first
// time the box draws (it has to lie above the box in the click order, and
// the box is the last control the layout attaches). Until then the box owns
// it; afterwards the editor does.
//
// Threads: the editor's thread only.
class qexAboutBox : public IBitmapOverlayControl, public ZeroObject {
 public:
  // The text rectangles are fixed offsets from (x, y), matching the card's
  // artwork. linkURL is tried first, backupURL when that cannot be opened.
  qexAboutBox(IPlugBase* plug, int x, int y, IBitmap* bitmap, IText* style, IRECT* closedArea,
              ZeroObjectHub* hub, const char* linkURL, const char* backupURL);
  ~qexAboutBox() override;

  bool Draw(IGraphics* g) override;

  bool IsOpen() const { return mValue >= 0.5; }
  // The link's place in the editor's list, -1 before the first draw.
  int LinkIndex() const { return mLinkIdx; }
  IURLControl* LinkControl() const { return mLink; }

  // What the five lines show (the host line as of the last open draw).
  const std::string& NameText() const { return mNameStr; }
  const std::string& VersionText() const { return mVersionStr; }
  const std::string& ArchText() const { return mArchStr; }
  const std::string& HostText() const { return mHostStr; }
  const std::string& FormatText() const { return mFormatStr; }

  IRECT LinkRECT() const { return mLinkRect; }
  IRECT NameRECT() const { return mNameRect; }
  IRECT VersionRECT() const { return mVersionRect; }
  IRECT HostRECT() const { return mHostRect; }
  IRECT FormatRECT() const { return mFormatRect; }
  IRECT ArchRECT() const { return mArchRect; }
  IRECT ClosedArea() const { return mTargetArea; }

  // The plug-in format's display name for an API number; "Unknown" outside
  // the known ones.
  static const char* FormatName(int api);

 private:
  IRECT mOpenArea;
  IRECT mLinkRect, mNameRect, mVersionRect, mArchRect, mHostRect, mFormatRect;
  // Owned by the box while mLinkIdx is -1, by the editor afterwards.
  IURLControl* mLink = nullptr;
  std::unique_ptr<ITextControl> mName, mVersion, mArch, mHost, mFormat;
  std::string mVersionStr, mNameStr, mArchStr, mHostStr, mFormatStr;
  int mLinkIdx = -1;
};
