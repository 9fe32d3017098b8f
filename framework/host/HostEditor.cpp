/*
 * Drives the plug-in's editor by forwarding timer and mouse calls to its graphics object, which is
 * fetched from the host at each call and not kept here. Open installs the headless platform before
 * it opens the window, so requests made while opening already have an answerer. Mouse calls are
 * dropped unless the window is open, while ticks need only a graphics object.
 */
#include "framework/host/HostEditor.h"

#include <cmath>

#include "framework/graphics/IGraphics.h"
#include "framework/host/PluginHost.h"

HostEditor::HostEditor(PluginHost& host) : mHost(host) {}

// Close asks mHost for the plug-in, so the host must outlive this object.
HostEditor::~HostEditor() { Close(); }

IGraphics* HostEditor::Graphics() const {
  IPlugBase* plug = mHost.Plug();
  return plug ? plug->GetGUI() : nullptr;
}

bool HostEditor::Open() {
  IGraphics* g = Graphics();
  if (!g) return false;
  g->SetPlatform(&mPlatform);
  g->OpenWindow();
  mOpen = true;
  return true;
}

// Does nothing unless Open succeeded, so a second call is harmless. The platform is withdrawn
// last, after the window has closed, because mPlatform dies with this object.
void HostEditor::Close() {
  if (!mOpen) return;
  mOpen = false;
  if (IGraphics* g = Graphics()) {
    g->CloseWindow();
    g->SetPlatform(nullptr);
  }
}

bool HostEditor::IsOpen() const { return mOpen && Graphics() && Graphics()->WindowIsOpen(); }

void HostEditor::Tick(int frames) {
  IGraphics* g = Graphics();
  if (!g) return;
  for (int i = 0; i < frames; ++i) g->OnTimer();
}

void HostEditor::RunFor(double seconds) {
  IGraphics* g = Graphics();
  // Written as a negated test so that NaN is turned away too.
  if (!g || !(seconds > 0)) return;
  Tick(static_cast<int>(std::lround(seconds * g->FPS())));
}

void HostEditor::MouseDown(int x, int y, IMouseMod mod) {
  if (IsOpen()) Graphics()->OnMouseDown(x, y, &mod);
}

void HostEditor::MouseUp(int x, int y, IMouseMod mod) {
  if (IsOpen()) Graphics()->OnMouseUp(x, y, &mod);
}

void HostEditor::MouseDrag(int x, int y, IMouseMod mod) {
  if (IsOpen()) Graphics()->OnMouseDrag(x, y, &mod);
}

void HostEditor::DoubleClick(int x, int y, IMouseMod mod) {
  if (IsOpen()) Graphics()->OnMouseDblClick(x, y, &mod);
}

void HostEditor::Wheel(int x, int y, int notches, IMouseMod mod) {
  if (IsOpen()) Graphics()->OnMouseWheel(x, y, &mod, notches);
}

void HostEditor::Click(int x, int y, IMouseMod mod) {
  MouseDown(x, y, mod);
  MouseUp(x, y, mod);
}

void HostEditor::Drag(int x0, int y0, int x1, int y1, int steps, IMouseMod mod) {
  MouseDown(x0, y0, mod);
  // Multiplying before dividing makes the last step land exactly on the end point: from 10 to 20
  // in 8 steps, x runs 11, 12, 13, 15 and on to 20.
  const int n = steps < 1 ? 1 : steps;
  for (int i = 1; i <= n; ++i)
    MouseDrag(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, mod);
  MouseUp(x1, y1, mod);
}

bool HostEditor::WritePNG(const std::string& path) const {
  IGraphics* g = Graphics();
  return g && g->WritePNG(path.c_str());
}
