#pragma once
// A small plug-in with an editor for the editor layer's tests: four
// parameters, a record of parameter changes, and helpers that write
// strip images with Cairo.
#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"

enum TestParam { kGain, kMode, kOn, kMix, kNumTestParams };

class TestEditorPlug : public IPlugBase {
 public:
  explicit TestEditorPlug(int width = 200, int height = 120)
      : IPlugBase(IPlugInstanceInfo{"org.test.editor", "View"}, kNumTestParams, "1-1 2-2", 0,
                  "Test", "", "Maker", 0x00010000, 1, 2, 0, false, true, false, 0) {
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.5, "dB");
    GetParam(kMode)->InitInt("Mode", 0, 0, 3);
    GetParam(kOn)->InitBool("On", false);
    GetParam(kMix)->InitDouble("Mix", 50.0, 0.0, 100.0, 1.0, "%");
    mGraphics = MakeGraphics(this, width, height, 30);
  }
  // A test that never attached its editor still owns it.
  ~TestEditorPlug() override {
    if (!HasGUI()) delete mGraphics;
  }
  void OnParamChange(int idx) override { mChanges.push_back(idx); }
  // Attaches the editor (after the test has added its controls).
  IGraphics* Attach() {
    AttachGraphics(mGraphics);
    mGraphics->SetStrictDrawing(true);
    return mGraphics;
  }
  IGraphics* Editor() const { return mGraphics; }
  std::vector<int> mChanges;

 private:
  IGraphics* mGraphics;
};

// A control that paints its rectangle in one colour and counts what it got.
class ProbeControl : public IControl {
 public:
  ProbeControl(IPlugBase* plug, IRECT r, int param = -1, IColor color = COLOR_GRAY)
      : IControl(plug, r, param), mColor(color) {}
  bool Draw(IGraphics* g) override {
    ++draws;
    return g->FillIRect(&mColor, &mRECT);
  }
  void OnMouseDown(int x, int y, IMouseMod*) override { events.push_back("down " + Pos(x, y)); }
  void OnMouseUp(int x, int y, IMouseMod*) override { events.push_back("up " + Pos(x, y)); }
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod*) override {
    events.push_back("drag " + Pos(x, y) + " " + Pos(dX, dY));
  }
  void OnMouseDblClick(int x, int y, IMouseMod*) override { events.push_back("dbl " + Pos(x, y)); }
  void OnMouseWheel(int, int, IMouseMod*, int d) override { events.push_back("wheel " + std::to_string(d)); }
  static std::string Pos(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

  IColor mColor;
  int draws = 0;
  std::vector<std::string> events;
};

// Writes a vertical strip of frames, frame k (0-based) filled with colors[k],
// and answers the folder it lies in.
inline std::filesystem::path WriteStripPNG(const std::string& name, int w, int frameH,
                                           const std::vector<IColor>& colors) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("ferro_gfx_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int n = static_cast<int>(colors.size());
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, frameH * n);
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (int k = 0; k < n; ++k) {
    const IColor& c = colors[static_cast<size_t>(k)];
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
    cairo_rectangle(cr, 0, k * frameH, w, frameH);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, (dir / (name + ".png")).c_str());
  cairo_surface_destroy(s);
  return dir;
}

inline IColor PixelAt(IGraphics* g, int x, int y) { return UnpackColor(g->GetPixel(x, y)); }
