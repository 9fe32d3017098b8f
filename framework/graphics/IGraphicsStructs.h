#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

class BitmapImage;

// A colour with straight (not premultiplied) alpha, each channel 0..255.
struct IColor {
  int A = 255, R = 0, G = 0, B = 0;
  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  constexpr bool operator==(const IColor& o) const {
    return A == o.A && R == o.R && G == o.G && B == o.B;
  }
  constexpr bool operator!=(const IColor& o) const { return !(*this == o); }
};

// The framework's own colours. The plug-in keeps its palette itself.
inline constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline constexpr IColor COLOR_BLACK(255, 0, 0, 0);
inline constexpr IColor COLOR_WHITE(255, 255, 255, 255);
inline constexpr IColor COLOR_RED(255, 255, 0, 0);
inline constexpr IColor COLOR_GREEN(255, 0, 255, 0);
inline constexpr IColor COLOR_BLUE(255, 0, 0, 255);
inline constexpr IColor COLOR_GRAY(255, 127, 127, 127);

// Colours packed for the drawing surface: 0xAARRGGBB, straight alpha. This
// is the word order of the surface's own pixels (before premultiplication).
constexpr std::uint32_t PackColor(const IColor& c) {
  auto ch = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return (ch(c.A) << 24) | (ch(c.R) << 16) | (ch(c.G) << 8) | ch(c.B);
}
constexpr IColor UnpackColor(std::uint32_t p) {
  return IColor(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff));
}

// How a drawing operation combines with what is on the surface.
//   kBlendNone       source over: the source's alpha (times the weight) mixes
//                    it over the destination; the ordinary way to draw.
//   kBlendCopy       the source replaces the destination inside the shape,
//                    alpha included (a plain copy); weight scales the alpha.
//   kBlendColorDodge the destination is brightened by the source:
//                    d / (1 - s) per channel, limited to 1, mixed in with the
//                    source's alpha times the weight (source over at the edges).
struct IChannelBlend {
  enum EBlendMethod { kBlendNone, kBlendCopy, kBlendColorDodge };
  EBlendMethod mMethod = kBlendNone;
  float mWeight = 1.0f;
  constexpr IChannelBlend() = default;
  constexpr IChannelBlend(EBlendMethod method, float weight = 1.0f)  // NOLINT: implicit on purpose
      : mMethod(method), mWeight(weight) {}
};

// A rectangle in editor pixels, y downwards: it holds the pixels with
// L <= x < R and T <= y < B. A rectangle whose right lies at or left of its
// left, or whose bottom lies at or above its top, is empty: it holds no
// pixel, and the drawing operations draw nothing for it (it is not
// normalised).
struct IRECT {
  int L = 0, T = 0, R = 0, B = 0;
  constexpr IRECT() = default;
  constexpr IRECT(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}
  constexpr int W() const { return R - L; }
  constexpr int H() const { return B - T; }
  constexpr float MW() const { return 0.5f * static_cast<float>(L + R); }
  constexpr float MH() const { return 0.5f * static_cast<float>(T + B); }
  constexpr bool Empty() const { return R <= L || B <= T; }
  constexpr bool operator==(const IRECT& o) const {
    return L == o.L && T == o.T && R == o.R && B == o.B;
  }
  constexpr bool operator!=(const IRECT& o) const { return !(*this == o); }
  constexpr bool Contains(int x, int y) const {
    return !Empty() && x >= L && x < R && y >= T && y < B;
  }
  constexpr bool Contains(const IRECT& o) const {
    return !o.Empty() && o.L >= L && o.R <= R && o.T >= T && o.B <= B;
  }
  constexpr bool Intersects(const IRECT& o) const {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }
  // Smallest rectangle holding both; an empty operand adds nothing.
  constexpr IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
  }
  constexpr IRECT Intersect(const IRECT& o) const {
    if (!Intersects(o)) return IRECT();
    return IRECT(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
  }
  constexpr IRECT GetPadded(int d) const { return IRECT(L - d, T - d, R + d, B + d); }
  constexpr IRECT GetShifted(int dx, int dy) const { return IRECT(L + dx, T + dy, R + dx, B + dy); }
};

// An image, possibly a strip of N equal frames (stacked vertically unless
// mFramesAreHorizontal). W and H are the whole strip's size. The pixels
// belong to the graphics object that loaded them, which decodes them when
// they are first drawn (BitmapImage.h).
struct IBitmap {
  BitmapImage* mData = nullptr;
  int W = 0, H = 0, N = 1;
  bool mFramesAreHorizontal = false;
  constexpr IBitmap() = default;
  IBitmap(BitmapImage* data, int w, int h, int n = 1, bool horizontal = false)
      : mData(data), W(w), H(h), N(n < 1 ? 1 : n), mFramesAreHorizontal(horizontal) {}
  int FrameWidth() const { return mFramesAreHorizontal ? W / N : W; }
  int FrameHeight() const { return mFramesAreHorizontal ? H : H / N; }
};

// The modifiers handed to every mouse handler: left and right button, Shift,
// Control and Option. A left click with Command held arrives with L and R
// both set, so a one-button mouse can reach right-click behaviour.
struct IMouseMod {
  bool L = false, R = false, S = false, C = false, A = false;
  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}
};

// A text style: font, size in pixels, colour (alpha honoured), alignment in
// the rectangle, anti-aliasing, and the colours of a text entry opened with it.
// The font is looked up by family name; a family that is not installed is
// replaced by the closest installed sans-serif face.
struct IText {
  enum EStyle { kStyleNormal, kStyleBold, kStyleItalic };
  enum EAlign { kAlignNear, kAlignCenter, kAlignFar };
  enum EQuality { kQualityDefault, kQualityNonAntiAliased, kQualityAntiAliased };

  std::string mFont = "Futura";
  int mSize = 14;
  IColor mColor = COLOR_BLACK;
  EStyle mStyle = kStyleNormal;
  EAlign mAlign = kAlignCenter;
  int mOrientation = 0;  // tenths of a degree, counter-clockwise (only 0 is drawn upright)
  EQuality mQuality = kQualityDefault;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;

  IText() = default;
  explicit IText(const IColor* color) : mColor(color ? *color : COLOR_BLACK) {}
  IText(int size, const IColor* color, const char* font = nullptr, EStyle style = kStyleNormal,
        EAlign align = kAlignCenter, int orientation = 0, EQuality quality = kQualityDefault,
        const IColor* textEntryBG = &COLOR_WHITE, const IColor* textEntryFG = &COLOR_BLACK)
      : mFont(font ? font : "Futura"), mSize(size), mColor(color ? *color : COLOR_BLACK),
        mStyle(style), mAlign(align), mOrientation(orientation), mQuality(quality),
        mTextEntryBGColor(textEntryBG ? *textEntryBG : COLOR_WHITE),
        mTextEntryFGColor(textEntryFG ? *textEntryFG : COLOR_BLACK) {}
};
