#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/graphics/IGraphics.h"
#include "plugin/Ferromantle.h"

// A plug-in with its (empty) editor, into which a test attaches the
// controls it examines, and a way to draw a frame and read pixels back.
class TestEditor {
 public:
  TestEditor() : mOwner(MakePlug()), plug(static_cast<Ferromantle*>(mOwner.get())) {
    g = plug->GetGUI();
    g->AttachControl(new IPanelControl(plug, IRECT(0, 0, 720, 504), &kBackground));
  }
  // Opaque grey behind everything: unlike black, white or transparent it
  // tells every display colour from the empty editor.
  static constexpr IColor kBackground{255, 128, 128, 128};
  static constexpr std::uint32_t kBlank = PackColor(kBackground);

  template <class Control>
  Control* Attach(Control* c) {
    g->AttachControl(c);
    return c;
  }
  // One frame of the editor with every control drawn.
  void Render() {
    if (!g->WindowIsOpen()) g->OpenWindow();
    g->SetAllControlsDirty();
    g->OnTimer();
  }
  std::uint32_t Pixel(int x, int y) const { return g->GetPixel(x, y); }
  std::unique_ptr<IPlugBase> mOwner;
  Ferromantle* plug;
  IGraphics* g;
  ZeroObjectHub* hub() { return plug->GetHub(); }
  const double* lo() { return &plug->mDisplayLo; }
  const double* hi() { return &plug->mDisplayHi; }
};

// The rows of column x at which the pixel equals colour, as [first, last]
// (-1, -1 when none) within y0..y1.
inline std::pair<int, int> RowsOf(IGraphics* g, int x, std::uint32_t packed, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y <= y1; ++y)
    if (g->GetPixel(x, y) == packed) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// Whether a pixel matches a colour within tol per channel.
inline bool NearColor(std::uint32_t pixel, const IColor& c, int tol) {
  const IColor p = UnpackColor(pixel);
  auto near = [tol](int a, int b) { return a - b <= tol && b - a <= tol; };
  return near(p.A, c.A) && near(p.R, c.R) && near(p.G, c.G) && near(p.B, c.B);
}
