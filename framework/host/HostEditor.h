#pragma once
#include <string>

#include "framework/graphics/IGraphicsStructs.h"
#include "framework/platform/HeadlessPlatform.h"

class IGraphics;
class PluginHost;

// The host's side of the plug-in's editor, without a screen: opens and
// closes the view, runs its timer frame by frame, sends mouse events at
// editor coordinates, answers the editor's questions (menus, dialogs, text
// entry, clipboard) through a headless platform, and photographs the
// surface as a PNG.
class HostEditor {
 public:
  explicit HostEditor(PluginHost& host);
  ~HostEditor();  // closes the view
  HostEditor(const HostEditor&) = delete;
  HostEditor& operator=(const HostEditor&) = delete;

  // False when the plug-in is not open or attached no editor.
  bool Open();
  void Close();
  bool IsOpen() const;
  IGraphics* Graphics() const;
  // Scripted answers and the record of what the editor asked.
  HeadlessPlatform& Platform() { return mPlatform; }

  // Runs the timer: a number of frames, or as many as a duration holds at
  // the editor's frame rate (rounded to the nearest frame).
  void Tick(int frames = 1);
  void RunFor(double seconds);

  void MouseDown(int x, int y, IMouseMod mod = IMouseMod(true));
  void MouseUp(int x, int y, IMouseMod mod = IMouseMod(true));
  void MouseDrag(int x, int y, IMouseMod mod = IMouseMod(true));
  void DoubleClick(int x, int y, IMouseMod mod = IMouseMod(true));
  void Wheel(int x, int y, int notches, IMouseMod mod = IMouseMod());
  // Down and up at one point.
  void Click(int x, int y, IMouseMod mod = IMouseMod(true));
  // Down at the start, a drag in `steps` even steps, up at the end.
  void Drag(int x0, int y0, int x1, int y1, int steps = 8, IMouseMod mod = IMouseMod(true));

  bool WritePNG(const std::string& path) const;

 private:
  PluginHost& mHost;
  HeadlessPlatform mPlatform;
  bool mOpen = false;
};
