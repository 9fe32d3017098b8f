/*
 * Turns incoming levels into a short decibel text. SetValueFromPlug keeps the held peak, Reading
 * converts it to decibels, and Text and TextColor both start from Reading. Draw calls them one
 * after the other, so a level arriving in between may show in the text but not yet in the colour.
 */
#include "controls/ITextVU.h"

#include <cmath>

#include "controls/DisplayMapping.h"
#include "controls/Palette.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plug/NumberText.h"
#include "core/FastMath.h"

namespace {
// The same time constant the level followers use, so a readout's hold falls
// back at the pace of the meters' release.
constexpr double kDecayConstant = -0.4353339357479107;
}  // namespace

ITextVU::ITextVU(IPlugBase* plug, IRECT rect, const IText* style, int frameRate,
                 IColor background, bool showSign, ZeroObjectHub* hub, double seconds)
    : IControl(plug, rect),
      ZeroObject(hub),
      mTextStyle(style ? *style : IText()),
      mDecay(FastExpd(kDecayConstant / (frameRate * seconds))),
      mFloorAmp(FloorAmpFromDb(-60.0)),
      mBackground(background),
      mNormalColor(mTextStyle.mColor),
      mShowSign(showSign) {
  SetClearTarget(&mHeld, kClearOutputPeaks);
}

void ITextVU::SetValueFromPlug(double level) {
  double v = std::fabs(level);
  const double held = mHeld.load();
  // With a decay of 0.9, a held 1.0 and a new level of 0.5 give 0.95.
  if (v < held) v += (held - v) * mDecay;
  mHeld = v;
}

double ITextVU::Reading() const noexcept {
  const double held = mHeld.load();
  if (held < mFloorAmp) return mGainReduction ? 0.0 : mFloorDb;
  if (!mGainReduction) return TableDecibels(std::fabs(static_cast<float>(held)));
  // A held 0.5 leaves half the amplitude, about -6 dB, returned as 6. Once no more than the floor
  // amplitude is left, the floor itself is used.
  const double d = held < 1.0 - mFloorAmp
                       ? TableDecibels(static_cast<float>(std::fabs(1.0 - held)))
                       : mFloorDb;
  return -d;
}

IColor ITextVU::TextColor() const noexcept {
  // Gain reduction reads zero or more, so without the exception its text would be red.
  return !mGainReduction && Reading() >= 0.0 ? kColorRed : mNormalColor;
}

std::string ITextVU::Text() const {
  double d = Reading();
  if (d < 0.0 && !mShowSign) d = -d;
  int decimals = 1;
  size_t limit = 5;
  if (mCompact && (d < -9.9 || d > 9.9)) {
    limit = 3;
  } else if (!mCompact && d > -1.0 && d < 1.0) {
    // Near zero there is room for a second decimal: 0.50 takes four characters, -0.50 five.
    decimals = 2;
    limit = d >= 0.0 ? 4 : 5;
  }
  std::string text = FixedText(d, decimals);
  if (text.size() > limit) text.resize(limit);
  return text;
}

bool ITextVU::Draw(IGraphics* g) {
  mTextStyle.mColor = TextColor();
  const std::string text = Text();
  if (text.empty()) return true;
  g->FillIRect(&mBackground, &mRECT);
  g->DrawIText(&mTextStyle, text.c_str(), &mRECT);
  return true;
}

void ITextVU::ClearHeld() {
  mTextStyle.mColor = mNormalColor;
  int group = kClearAll;
  if (mHub) mHub->Broadcast(kMsgClearHeld, &group);
  // Cleared here too, so the readout resets even without a hub.
  mHeld = 0.0;
}

void ITextVU::OnMouseDown(int /*x*/, int /*y*/, IMouseMod* /*mod*/) { ClearHeld(); }

void ITextVU::OnMouseDrag(int /*x*/, int /*y*/, int /*dX*/, int /*dY*/, IMouseMod* /*mod*/) {
  ClearHeld();
}
