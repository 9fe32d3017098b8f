#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/DrawSurface.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphicsStructs.h"
#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/IUndoRecorder.h"
#include "framework/plug/IGraphicsLink.h"
#include "framework/plug/WDL_String.h"

class IPlatform;
class IPlugBase;

// The editor: a fixed-size surface, the controls attached to it in order,
// and a timer at FPS frames a second that redraws what is dirty while the
// view is open.
//
// Drawing order is attachment order; a click goes to the last attached
// visible, non-grayed control whose target rectangle holds the point.
// With strict drawing (the mode plug-ins use), each frame takes the
// smallest rectangle holding every dirty control (hidden ones included, so
// that the area a control leaves is repainted), and redraws, clipped to
// it, every visible control that overlaps it. Without strict drawing only
// the dirty controls' own rectangles are repainted, each with the controls
// beneath it.
//
// The control list may grow while it is drawn, and parameter changes may
// run from inside a draw: the pass walks the list by index.
//
// Threads: SetControlFromPlug may run on the audio thread (it takes no lock
// and allocates nothing); SetParameterFromPlug, HideControl, GrayOutControl
// and SetAllControlsDirty run on whichever thread changes a parameter;
// everything else on the editor's thread.
class IGraphics : public IGraphicsLink {
 public:
  // The most controls one editor can hold.
  static constexpr int kMaxControls = 1024;

  IGraphics(IPlugBase* plug, int width, int height, int fps = 30);
  ~IGraphics() override;  // deletes the controls, the last attached first
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- object and view
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  IPlugBase* GetPlug() const { return mPlug; }
  void SetBundleID(const char* id) { mBundleID = id ? id : ""; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  // Opening marks every control dirty so that the first frame paints all.
  void OpenWindow();
  void CloseWindow();
  bool WindowIsOpen() const { return mWindowOpen; }
  // One timer tick: redraws what is dirty (nothing while the view is closed).
  // Answers whether anything was drawn.
  bool OnTimer();

  // ---- images
  // Looks the image up by its base name ("resources/img/knob.png" and
  // "knob" both find knob.png) in the resource folders, reads its size from
  // the PNG header and caches it by id: a second load of the same id
  // answers the first image. The pixels are decoded when the image is first
  // drawn, or by DecodeImages. The first folder that holds the file decides:
  // an image that is in none of them, or whose header cannot be read,
  // answers an empty bitmap (mData null, size 0), which draws nothing, and
  // adds a line naming it to ImageProblems. One whose body turns out to be
  // damaged when it is decoded draws nothing and adds its line then.
  IBitmap LoadIBitmap(int id, const char* name, int nStates = 1, bool framesAreHorizontal = false);
  // Decodes now every image loaded so far that has not been, so that each
  // broken one is in ImageProblems before anything is drawn. Answers whether
  // every image loaded and decoded. Editor's thread.
  bool DecodeImages();
  // One line per image that did not load or decode: which and why. Grows
  // while the editor draws (editor's thread).
  const std::vector<std::string>& ImageProblems() const { return mImageProblems; }
  // Folders searched first, in the order added.
  void AddResourceFolder(const std::string& folder);
  // Every folder searched: the added ones, then, relative to the resolved
  // executable, resources/img beside it and the installed images' folder
  // (by default ../share/ferromantle/resources/img), and for a program run
  // from inside the build tree the images drawn there.
  std::vector<std::string> ResourceFolders() const;

  // ---- controls
  // Control 0: an IBitmapControl of the image at (0, 0) with a plain copy.
  void AttachBackground(int id, const char* name);
  // Takes ownership; answers the control's index.
  int AttachControl(IControl* control);
  int GetNControls() const { return mNControls.load(std::memory_order_acquire); }
  IControl* GetControl(int idx) const;
  void SetStrictDrawing(bool strict) { mStrict = strict; }
  bool GetStrictDrawing() const { return mStrict; }

  // ---- plug-in to controls
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override;
  void SetAllControlsDirty() override;
  // Audio thread: the control's own SetValueFromPlug, no lock.
  void SetControlFromPlug(int controlIdx, double normalizedValue);
  void HideControl(int paramIdx, bool hide) override;
  void GrayOutControl(int paramIdx, bool gray);

  // ---- mouse, in editor pixels
  void OnMouseDown(int x, int y, IMouseMod* mod);
  void OnMouseUp(int x, int y, IMouseMod* mod);
  // With the button held, to the control that captured the mouse.
  void OnMouseDrag(int x, int y, IMouseMod* mod);
  // Delivered in place of the second mouse-down; answers whether a control
  // took it.
  bool OnMouseDblClick(int x, int y, IMouseMod* mod);
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d);
  // The index of the control a click at (x, y) reaches, or -1.
  int GetMouseControlIdx(int x, int y) const;
  int GetCapturedControlIdx() const { return mMouseCapture; }

  // Undo recording at mouse-up, set by the plug-in.
  bool mRecordUndo = false;
  IUndoRecorder* mUndo = nullptr;

  // ---- modal interaction, through the platform
  // Answers the menu (menu itself or one of its submenus) that holds the
  // chosen item, with its chosen index set, or null when nothing was chosen.
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* anchor);
  // action 1 saves, 0 opens. On OK file holds the chosen path and folder its
  // folder with a trailing "/"; on cancel file is empty and folder unchanged.
  void PromptForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions);
  // A text entry over rect for control; the typed text goes to its
  // TextFromTextEntry. Answers whether text arrived.
  bool PromptUserInput(IControl* control, IParam* param, IRECT* rect);
  bool OpenURL(const char* url);
  IPlatform& Platform() const;
  // Null: the process's default platform.
  void SetPlatform(IPlatform* platform) { mPlatform = platform; }

  // ---- drawing (editor's thread, inside Draw of a control)
  bool FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend = nullptr);
  // A one-pixel line between pixel centres, with the colour's alpha.
  bool DrawLine(const IColor* color, float x1, float y1, float x2, float y2,
                const IChannelBlend* blend = nullptr, bool antiAlias = false);
  // Column x from y1 to y2, both included, in either order; weight is the
  // line's opacity (the colour's alpha is not used).
  bool DrawVerticalLine(const IColor* color, int x, int y1, int y2, float weight = 1.0f);
  // Row y from x1 to x2, both included, with the colour's alpha.
  bool DrawHorizontalLine(const IColor* color, int y, int x1, int x2);
  // Centre (cx, cy) at the centre of that pixel, radius r in pixels.
  bool FillCircle(const IColor* color, float cx, float cy, float r,
                  const IChannelBlend* blend = nullptr, bool antiAlias = false);
  // Frame `frame` (1-based, limited to 1..N) at the rectangle's top left,
  // cut to the rectangle.
  bool DrawBitmap(IBitmap* bitmap, IRECT* rect, int frame = 1, const IChannelBlend* blend = nullptr);
  // The text in the style within the rectangle: aligned as the style says
  // and centred vertically; a text too wide or too tall for the rectangle is
  // set smaller, and one too long even then is cut with an ellipsis, so that
  // nothing is drawn outside the rectangle (TextLayout.h has the rules).
  bool DrawIText(IText* style, const char* text, IRECT* rect);
  // Without a rectangle: width and height the text takes at the style's size
  // (from 0, 0; the advance by the line's height). With one: the pixels that
  // DrawIText touches when it draws the text there, in editor coordinates
  // (empty when it draws nothing visible).
  IRECT MeasureIText(IText* style, const char* text, const IRECT* rect = nullptr);
  // The plug-in's own curve operation; defined with the control that uses it.
  void DrawThickCurve(IColor color, int& x0, const float* ys, int n, float thickness);
  DrawSurface* GetDrawSurface() { return &Surface(); }
  // The pixel (x, y) as 0xAARRGGBB with straight alpha.
  std::uint32_t GetPixel(int x, int y) const { return Surface().GetPixel(x, y); }
  // The surface as PNG bytes; false with the reason when it cannot be encoded.
  bool EncodePNG(std::vector<unsigned char>& png, std::string& error) const;
  // Encodes and writes through WriteFileReplacing: a failed write leaves a
  // picture already there as it was. error, when given, gets the reason.
  bool WritePNG(const char* path, std::string* error = nullptr) const;

  // The area the last frame redrew (empty when it drew nothing).
  IRECT LastDrawnRECT() const { return mLastDrawn; }
  // How many times each control was drawn, by index (for inspection).
  const std::vector<int>& DrawCounts() const { return mDrawCounts; }

 private:
  bool DrawControlsIn(const IRECT& area);
  // The surface, made (opaque black) when first used: an editor that is
  // never shown never pays for its pixels.
  DrawSurface& Surface() const;
  // The image's pixels, decoded on first use; a body that does not decode
  // is named in ImageProblems, once.
  cairo_surface_t* PixelsOf(BitmapImage* image);
  void SetupClip(const IRECT& area);

  IPlugBase* mPlug;
  int mWidth, mHeight, mFPS;
  std::string mBundleID;
  bool mWindowOpen = false;
  bool mStrict = false;
  mutable DrawSurface mSurface;
  IPlatform* mPlatform = nullptr;
  std::vector<std::string> mResourceFolders;
  std::vector<std::string> mImageProblems;

  // What the first load of each id answered, and the image files loaded, in
  // the order of their first load.
  std::map<int, IBitmap> mImages;
  std::vector<std::unique_ptr<BitmapImage>> mImageFiles;

  // A fixed table, so that the audio thread can index it while the editor
  // appends.
  std::unique_ptr<std::atomic<IControl*>[]> mControls;
  std::atomic<int> mNControls{0};

  int mMouseCapture = -1;
  int mMouseX = 0, mMouseY = 0;
  IRECT mLastDrawn;
  std::vector<int> mDrawCounts;
};

// The platform's editor class; here every platform draws the same way.
using IGraphicsMac = IGraphics;

// The editor for a plug-in, as its constructor creates it.
IGraphics* MakeGraphics(IPlugBase* plug, int width, int height, int fps = 30);
