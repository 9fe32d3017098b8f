/*
 * Drives a plug-in's editor through the host with scripted clicks, drags and ticks, then checks
 * parameter values, the links opened and the pixels of the PNG that the editor writes.
 * StockEditorPlug makes its own flat-coloured bitmaps, so the state of a control can be read from
 * a single pixel. The host is opened and initialised before the editor opens on it, and the
 * picture is taken only after the last change has had time to be drawn. A second test covers a
 * plug-in without an editor.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/graphics/PngImage.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "tests/framework/graphics/TestEditorPlug.h"

namespace {

// A plug-in whose editor holds one of each stock control.
class StockEditorPlug : public TestEditorPlug {
 public:
  StockEditorPlug() : TestEditorPlug(200, 120) {
    IGraphics* g = Editor();
    // The folder of the first strip becomes a resource folder. The results of the later strip
    // calls are dropped, so those files must land in the same folder for LoadIBitmap to find them
    // by bare name.
    g->AddResourceFolder(WriteStripPNG("bg", 200, 120, {IColor(255, 20, 20, 60)}).string());
    WriteStripPNG("sw", 20, 10, {IColor(255, 90, 0, 0), IColor(255, 250, 0, 0)});
    WriteStripPNG("knob", 16, 16, {IColor(255, 0, 0, 80), IColor(255, 0, 0, 160), IColor(255, 0, 0, 240)});
    WriteStripPNG("fade", 10, 10, {IColor(255, 0, 255, 255)});
    g->AttachBackground(1, "resources/img/bg.png");
    // The last argument is the number of frames and has to match the number of colours written for
    // that strip: 2 for "sw", 3 for "knob", 1 for "fade".
    IBitmap sw = g->LoadIBitmap(2, "sw", 2);
    IBitmap knob = g->LoadIBitmap(3, "knob", 3);
    IBitmap fade = g->LoadIBitmap(4, "fade", 1);
    mSwitch = new ISwitchControl(this, 10, 10, kOn, &sw);
    g->AttachControl(mSwitch);
    g->AttachControl(new IContactControl(this, 40, 10, kOn, &sw));
    g->AttachControl(new IBitmapControl(this, 70, 10, kMode, &knob));
    mKnob = new IKnobControl(this, IRECT(100, 10, 116, 26), kMix);
    g->AttachControl(mKnob);
    // Shares kMix with the knob, so a drag on either control moves the same parameter.
    mFader = new IFaderControl(this, 10, 80, 110, kMix, &fade, kHorizontal);
    g->AttachControl(mFader);
    IColor panel(255, 200, 200, 200);
    // Attached before the text control on the same rectangle, because controls draw in the order
    // they are attached; the other way round the panel would cover the text.
    g->AttachControl(new IPanelControl(this, IRECT(150, 60, 190, 100), &panel));
    IText style(12, &COLOR_BLACK, "Futura");
    g->AttachControl(new ITextControl(this, IRECT(150, 60, 190, 100), &style, "Hi"));
    g->AttachControl(new IURLControl(this, IRECT(150, 10, 190, 30), "https://example.org"));
    Attach();
  }
  ISwitchControl* mSwitch;
  IKnobControl* mKnob;
  IFaderControl* mFader;
};

// Steps down by the surface's stride, as cairo may pad its rows, then indexes whole 32-bit pixels.
// Coordinates are not checked, so they must lie inside the image.
IColor PngPixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return UnpackColor(reinterpret_cast<const std::uint32_t*>(row)[x]);  // opaque: no unpremultiply
}

TEST(HostEditor, StockEditorOpensClicksDragsTicksAndPhotographs) {
  StockEditorPlug* plug = nullptr;
  PluginHost host([&plug] { return plug = new StockEditorPlug(); });
  ASSERT_TRUE(host.Open());
  host.Initialize();
  HostEditor editor(host);
  ASSERT_TRUE(editor.Open());
  editor.Tick();

  editor.Click(15, 12);                 // switch: on
  // 20 / 64 = 0.3125 on top of 0.5 gives 0.8125, which is 81.25 on the 0 to 100 scale of kMix.
  editor.Drag(108, 20, 108, 0, 4);      // knob: 20 px of 64 up from 0.5
  EXPECT_DOUBLE_EQ(host.GetParameter(kMix), 81.25);
  // Overwrites the knob's 81.25; the value is held at 100 although the mouse goes on past the end.
  editor.Drag(20, 85, 120, 85);         // fader past the right end
  editor.Click(160, 20);                // link
  host.SetParameter(kMode, 3.0);        // the knob strip's last frame
  editor.RunFor(0.1);

  EXPECT_DOUBLE_EQ(host.GetParameter(kOn), 1.0);
  EXPECT_DOUBLE_EQ(host.GetParameter(kMix), 100.0);
  EXPECT_EQ(editor.Platform().URLsOpened(), std::vector<std::string>{"https://example.org"});

  // The process id keeps test runs at the same time from writing to one another's picture.
  const auto path = std::filesystem::temp_directory_path() /
                    ("ferro_editor_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(editor.WritePNG(path.string()));
  cairo_surface_t* png = LoadPNGSurface(path.string());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(png), 200);
  EXPECT_EQ(cairo_image_surface_get_height(png), 120);
  struct { int x, y; IColor expected; const char* what; } samples[] = {
      {2, 2, IColor(255, 20, 20, 60), "background"},
      {15, 15, IColor(255, 250, 0, 0), "switch on frame"},
      {45, 15, IColor(255, 90, 0, 0), "contact released"},
      {75, 15, IColor(255, 0, 0, 240), "bitmap last frame"},
      {115, 85, IColor(255, 0, 255, 255), "fader handle at the end"},
      {15, 85, IColor(255, 20, 20, 60), "fader track left empty"},
      {152, 62, IColor(255, 200, 200, 200), "panel"},
  };
  // The point (15, 85) is where the fader's handle would sit at its left end, so finding
  // background there shows that the handle has moved and its old place was redrawn.
  for (const auto& s : samples) EXPECT_EQ(PngPixel(png, s.x, s.y), s.expected) << s.what;
  // The text is drawn darker than the panel somewhere in its box.
  int dark = 0;
  // Black text over the panel's 200 falls below 100 only where it covers more than half a pixel,
  // so faint glyph edges do not count.
  for (int y = 60; y < 100; ++y)
    for (int x = 150; x < 190; ++x) dark += PngPixel(png, x, y).R < 100;
  EXPECT_GT(dark, 5);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);

  editor.Close();
  EXPECT_FALSE(editor.IsOpen());
  // The switch is on at this point, so a click that still got through would turn it off and change
  // kOn.
  editor.Click(15, 12);  // a closed view takes no mouse
  EXPECT_DOUBLE_EQ(host.GetParameter(kOn), 1.0);
}

TEST(HostEditor, PlugInWithoutEditorDoesNotOpen) {
  PluginHost host([] {
    return new IPlugBase(IPlugInstanceInfo{}, 1, "1-1", 0, "X", "", "M", 1, 1, 1, 0, false, true,
                         false, 0);
  });
  ASSERT_TRUE(host.Open());
  HostEditor editor(host);
  EXPECT_FALSE(editor.Open());
  EXPECT_FALSE(editor.WritePNG("/tmp/never.png"));
}

}  // namespace
