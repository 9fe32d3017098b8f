#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "tests/framework/graphics/DamagedPNG.h"
#include "tests/framework/graphics/TestEditorPlug.h"

namespace {

// Drawing operations on the real surface, checked pixel by pixel. The
// surface starts opaque black.
struct DrawFixture : ::testing::Test {
  TestEditorPlug plug{64, 48};
  IGraphics* g = plug.Editor();
  IColor At(int x, int y) { return PixelAt(g, x, y); }
  static bool Near(const IColor& a, const IColor& b, int tol = 1) {
    return std::abs(a.A - b.A) <= tol && std::abs(a.R - b.R) <= tol && std::abs(a.G - b.G) <= tol &&
           std::abs(a.B - b.B) <= tol;
  }
};

TEST_F(DrawFixture, FillIRectCoversExactlyItsPixelsWithTheColoursAlpha) {
  IRECT r(2, 3, 6, 5);
  IColor red = COLOR_RED;
  EXPECT_TRUE(g->FillIRect(&red, &r));
  EXPECT_EQ(At(2, 3), COLOR_RED);
  EXPECT_EQ(At(5, 4), COLOR_RED);
  EXPECT_EQ(At(6, 4), COLOR_BLACK);  // right edge exclusive
  EXPECT_EQ(At(5, 5), COLOR_BLACK);  // bottom edge exclusive
  IColor half(128, 255, 255, 255);
  IRECT w(10, 10, 12, 12);
  g->FillIRect(&half, &w);
  EXPECT_TRUE(Near(At(10, 10), IColor(255, 128, 128, 128)));
  IColor clear = COLOR_TRANSPARENT;
  g->FillIRect(&clear, &r);
  EXPECT_EQ(At(3, 3), COLOR_RED);  // alpha 0 shows nothing
}

TEST_F(DrawFixture, InvertedAndEmptyRectanglesDrawNothing) {
  IColor white = COLOR_WHITE;
  for (IRECT r : {IRECT(5, 20, 10, 10), IRECT(10, 5, 5, 10), IRECT(5, 5, 5, 10)}) {
    EXPECT_FALSE(g->FillIRect(&white, &r));
  }
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(x, y), COLOR_BLACK) << x << "," << y;
}

TEST_F(DrawFixture, BlendsCopyReplacesAndColorDodgeBrightensByOneOverOneMinusSource) {
  IColor grey(255, 100, 100, 100);
  IRECT all(0, 0, 64, 48);
  g->FillIRect(&grey, &all);
  // Colour dodge: 100 / (1 - 128/255) = 200.8 where the source is 128;
  // a black source leaves the destination; a white one saturates.
  struct { IColor src; int expected; } cases[] = {
      {IColor(255, 128, 128, 128), 201},
      {IColor(255, 0, 0, 0), 100},
      {IColor(255, 255, 255, 255), 255},
  };
  IChannelBlend dodge(IChannelBlend::kBlendColorDodge);
  int x = 0;
  for (const auto& c : cases) {
    IRECT r(x, 0, x + 4, 4);
    g->FillIRect(&c.src, &r, &dodge);
    EXPECT_TRUE(Near(At(x + 1, 1), IColor(255, c.expected, c.expected, c.expected))) << x;
    x += 8;
  }
  // Half weight mixes the dodged colour halfway: (100 + 201) / 2.
  IChannelBlend halfDodge(IChannelBlend::kBlendColorDodge, 0.5f);
  IRECT r(40, 0, 44, 4);
  g->FillIRect(&cases[0].src, &r, &halfDodge);
  EXPECT_TRUE(Near(At(41, 1), IColor(255, 150, 150, 150), 2));
  // Copy replaces the pixels, alpha included.
  IChannelBlend copy(IChannelBlend::kBlendCopy);
  IColor seeThrough(64, 255, 0, 0);
  IRECT c(0, 10, 4, 14);
  g->FillIRect(&seeThrough, &c, &copy);
  EXPECT_TRUE(Near(At(1, 11), seeThrough));
}

TEST_F(DrawFixture, VerticalLineUsesItsWeightAsOpacityAndIncludesBothEnds) {
  IColor white = COLOR_WHITE;
  g->DrawVerticalLine(&white, 5, 30, 10, 0.5f);  // reversed ends
  EXPECT_EQ(At(5, 9), COLOR_BLACK);
  EXPECT_TRUE(Near(At(5, 10), IColor(255, 128, 128, 128)));
  EXPECT_TRUE(Near(At(5, 30), IColor(255, 128, 128, 128)));
  EXPECT_EQ(At(5, 31), COLOR_BLACK);
  EXPECT_EQ(At(4, 20), COLOR_BLACK);
  EXPECT_EQ(At(6, 20), COLOR_BLACK);
  IColor faint(10, 255, 255, 255);  // colour alpha is not the opacity
  g->DrawVerticalLine(&faint, 7, 0, 0, 1.0f);
  EXPECT_EQ(At(7, 0), COLOR_WHITE);
  g->DrawHorizontalLine(&white, 40, 3, 1);
  EXPECT_EQ(At(1, 40), COLOR_WHITE);
  EXPECT_EQ(At(3, 40), COLOR_WHITE);
  EXPECT_EQ(At(4, 40), COLOR_BLACK);
}

TEST_F(DrawFixture, CircleIsFilledRoundAndAntiAliasedAtItsEdge) {
  IColor white = COLOR_WHITE;
  g->FillCircle(&white, 20.0f, 20.0f, 8.0f, nullptr, true);
  EXPECT_EQ(At(20, 20), COLOR_WHITE);
  EXPECT_EQ(At(26, 20), COLOR_WHITE);
  EXPECT_EQ(At(20, 29), COLOR_BLACK);
  EXPECT_EQ(At(27, 27), COLOR_BLACK);  // the bounding square's corner lies outside
  // Some edge pixel is partly covered.
  bool partial = false;
  for (int x = 10; x < 31; ++x) {
    const int v = At(x, 14).R;
    partial = partial || (v > 10 && v < 245);
  }
  EXPECT_TRUE(partial);
  // A tiny radius still marks the centre pixel.
  g->FillCircle(&white, 50.0f, 40.0f, 0.5f, nullptr, true);
  EXPECT_GT(At(50, 40).R, 100);
}

TEST_F(DrawFixture, FloatLineCopiesItsColourAlongTheLineInsideTheClip) {
  DrawSurface* s = g->GetDrawSurface();
  FloatLine(s, 2.0f, 5.0f, 12.0f, 5.0f, PackColor(IColor(255, 0, 200, 0)), 1.0f, kFloatLineCopy, true);
  EXPECT_TRUE(Near(At(2, 5), IColor(255, 0, 200, 0)));
  EXPECT_TRUE(Near(At(12, 5), IColor(255, 0, 200, 0)));
  EXPECT_EQ(At(7, 4), COLOR_BLACK);
  EXPECT_EQ(At(7, 6), COLOR_BLACK);
  IColor white = COLOR_WHITE;
  g->DrawLine(&white, 0.0f, 20.0f, 10.0f, 30.0f, nullptr, false);
  EXPECT_EQ(At(5, 25), COLOR_WHITE);
  EXPECT_EQ(At(5, 20), COLOR_BLACK);
}

TEST(ColourPacking, PacksAlphaRedGreenBlueFromTheTopByte) {
  EXPECT_EQ(PackColor(IColor(0x12, 0x34, 0x56, 0x78)), 0x12345678u);
  EXPECT_EQ(PackColor(IColor(300, -5, 255, 0)), 0xff00ff00u);  // limited to 0..255
  EXPECT_EQ(UnpackColor(0x80ff0001u), IColor(128, 255, 0, 1));
}

TEST(Rectangles, UnionIgnoresEmptyOperandsAndContainmentIsHalfOpen) {
  EXPECT_EQ(IRECT().Union(IRECT(3, 4, 5, 6)), IRECT(3, 4, 5, 6));
  EXPECT_EQ(IRECT(0, 0, 2, 2).Union(IRECT(5, 5, 5, 9)), IRECT(0, 0, 2, 2));
  EXPECT_EQ(IRECT(0, 0, 2, 2).Union(IRECT(5, 1, 6, 9)), IRECT(0, 0, 6, 9));
  EXPECT_FALSE(IRECT().Contains(0, 0));
  EXPECT_FALSE(IRECT(0, 10, 10, 0).Contains(5, 5));
  EXPECT_FALSE(IRECT(0, 0, 10, 10).Intersects(IRECT(10, 0, 20, 10)));
}

// Images: decoded through libpng, cached by id, found by base name; one
// frame of a vertical strip per draw.
TEST_F(DrawFixture, LoadedStripDrawsTheRequestedFrameAndIsCachedById) {
  const auto dir = WriteStripPNG("strip3", 6, 4,
                                 {IColor(255, 255, 0, 0), IColor(255, 0, 255, 0), IColor(128, 0, 0, 255)});
  g->AddResourceFolder(dir.string());
  IBitmap bmp = g->LoadIBitmap(7, "resources/img/strip3.png", 3);
  ASSERT_NE(bmp.mData, nullptr);
  EXPECT_EQ(bmp.W, 6);
  EXPECT_EQ(bmp.H, 12);
  EXPECT_EQ(bmp.FrameHeight(), 4);
  IBitmap again = g->LoadIBitmap(7, "something-else", 1);
  EXPECT_EQ(again.mData, bmp.mData);
  EXPECT_EQ(again.N, 3);

  struct { int frame; IColor expected; } cases[] = {
      {1, IColor(255, 255, 0, 0)},
      {2, IColor(255, 0, 255, 0)},
      {3, IColor(255, 0, 0, 128)},  // half alpha over black
      {0, IColor(255, 255, 0, 0)},  // limited to the first
      {9, IColor(255, 0, 0, 128)},  // and the last
  };
  for (const auto& c : cases) {
    IRECT r(20, 20, 40, 40);  // larger than a frame: only one frame drawn
    IColor black = COLOR_BLACK;
    g->FillIRect(&black, &r);
    g->DrawBitmap(&bmp, &r, c.frame);
    EXPECT_TRUE(Near(At(20, 20), c.expected)) << c.frame;
    EXPECT_TRUE(Near(At(25, 23), c.expected)) << c.frame;
    EXPECT_EQ(At(26, 20), COLOR_BLACK) << c.frame;
    EXPECT_EQ(At(20, 24), COLOR_BLACK) << c.frame;
  }
}

TEST_F(DrawFixture, MissingOrBrokenImageLoadsEmptyAndDrawsNothing) {
  const auto dir = WriteStripPNG("fine", 2, 2, {COLOR_WHITE});
  {
    FILE* f = std::fopen((dir / "broken.png").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
  }
  g->AddResourceFolder(dir.string());
  int id = 0;
  for (const char* name : {"absent", "broken"}) {
    IBitmap b = g->LoadIBitmap(++id, name, 2);
    EXPECT_EQ(b.mData, nullptr) << name;
    IRECT r(0, 0, 10, 10);
    EXPECT_FALSE(g->DrawBitmap(&b, &r, 1));
  }
  EXPECT_EQ(At(0, 0), COLOR_BLACK);
  // Each image that did not load is named, with where it was looked for or
  // why it could not be read; one that loaded is not.
  EXPECT_TRUE(g->LoadIBitmap(99, "fine", 2).mData != nullptr);
  const std::vector<std::string>& problems = g->ImageProblems();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].rfind("the image 'absent.png' is missing; looked in: " + dir.string(), 0), 0u)
      << problems[0];
  EXPECT_EQ(problems[1], "the image '" + (dir / "broken.png").string() + "' cannot be read: not a PNG file");
}

// A load reads only the header: an image whose pixel data is damaged takes
// its size as any other, and is named when its pixels are first wanted, by
// its first draw or by DecodeImages, whichever comes first, and only once.
TEST_F(DrawFixture, ADamagedImageBodyIsFoundWhenFirstDrawnOrDecoded) {
  const auto dir = WriteStripPNG("whole", 4, 3, {COLOR_RED, COLOR_GREEN});
  WriteStripPNG("drawn", 4, 3, {COLOR_RED, COLOR_GREEN});
  WriteStripPNG("decoded", 5, 2, {COLOR_BLUE});
  ASSERT_TRUE(DamagePNGBody(dir / "drawn.png"));
  ASSERT_TRUE(DamagePNGBody(dir / "decoded.png"));
  g->AddResourceFolder(dir.string());
  struct { int id; const char* name; int w, h, frames; } cases[] = {
      {1, "whole", 4, 6, 2}, {2, "drawn", 4, 6, 2}, {3, "decoded", 5, 2, 1}};
  IBitmap bitmaps[3];
  for (const auto& c : cases) {
    IBitmap& b = bitmaps[c.id - 1];
    b = g->LoadIBitmap(c.id, c.name, c.frames);
    EXPECT_NE(b.mData, nullptr) << c.name;
    EXPECT_EQ(b.W, c.w) << c.name;
    EXPECT_EQ(b.H, c.h) << c.name;
    EXPECT_EQ(b.FrameHeight(), c.h / c.frames) << c.name;
  }
  EXPECT_TRUE(g->ImageProblems().empty()) << g->ImageProblems().front();

  const std::string drawnProblem = "the image '" + (dir / "drawn.png").string() + "' cannot be read: ";
  IRECT r(0, 0, 10, 10);
  EXPECT_TRUE(g->DrawBitmap(&bitmaps[0], &r, 2));
  EXPECT_EQ(At(0, 0), COLOR_GREEN);
  IRECT beside(20, 0, 30, 10);
  for (int draw = 0; draw < 2; ++draw) {
    EXPECT_FALSE(g->DrawBitmap(&bitmaps[1], &beside, 1)) << draw;
    EXPECT_EQ(At(20, 0), COLOR_BLACK) << draw;
    ASSERT_EQ(g->ImageProblems().size(), 1u) << draw;
    EXPECT_EQ(g->ImageProblems()[0].rfind(drawnProblem, 0), 0u) << g->ImageProblems()[0];
    EXPECT_GT(g->ImageProblems()[0].size(), drawnProblem.size()) << "with a reason";
  }

  // The one never drawn is named by DecodeImages; the others are not named again.
  EXPECT_FALSE(g->DecodeImages());
  ASSERT_EQ(g->ImageProblems().size(), 2u);
  EXPECT_EQ(g->ImageProblems()[1].rfind("the image '" + (dir / "decoded.png").string() + "' cannot be read: ", 0),
            0u)
      << g->ImageProblems()[1];
  EXPECT_FALSE(g->DecodeImages());
  EXPECT_EQ(g->ImageProblems().size(), 2u);
}

TEST_F(DrawFixture, DecodeImagesAnswersWhetherEveryImageLoaded) {
  const auto dir = WriteStripPNG("good", 2, 2, {COLOR_WHITE});
  g->AddResourceFolder(dir.string());
  g->LoadIBitmap(1, "good");
  EXPECT_TRUE(g->DecodeImages());
  g->LoadIBitmap(2, "absent");
  EXPECT_FALSE(g->DecodeImages());
  EXPECT_EQ(g->ImageProblems().size(), 1u);
}

TEST_F(DrawFixture, TextIsDrawnInItsColourWithinTheRectangleForAMissingFontToo) {
  IText style(14, &COLOR_WHITE, "Futura", IText::kStyleNormal, IText::kAlignNear, 0,
              IText::kQualityAntiAliased);
  IRECT r(0, 0, 64, 20);
  ASSERT_TRUE(g->DrawIText(&style, "HHHH", &r));
  int lit = 0, outside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      if (At(x, y).R > 128) (y < 20 ? lit : outside)++;
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(outside, 0);
  // Near alignment starts at the left; far alignment ends at the right.
  EXPECT_LT(g->MeasureIText(&style, "HHHH").W(), 60);
  EXPECT_FALSE(g->DrawIText(&style, "", &r));
}

}  // namespace
