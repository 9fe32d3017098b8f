#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>

#include "plugin/BlockFloatingPointMode.h"

#include "plugin/ClipLaw.h"

namespace {

struct ClipCase {
  const char* what;
  double v, g, t, s, h;
  double y, excess;
};

const ClipCase kClipCases[] = {
    {"positive over the threshold clips hard", 1.5, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5},
    {"negative over the threshold clips hard", -1.5, 1.0, 1.0, 1.0, 1.0, -1.0, 0.5},
    {"harmonics 0 keeps 0.64 of the negative excess", -1.5, 1.0, 1.0, 1.0, 0.0, -1.32, 0.5},
    {"harmonics 0 leaves the positive side hard", 1.5, 1.0, 1.0, 1.0, 0.0, 1.0, 0.5},
    {"shape 0.5 keeps half the overshoot", 1.5, 1.0, 1.0, 0.5, 1.0, 1.25, 0.25},
    {"exactly at the threshold counts as clipped with no excess", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0},
    {"below the threshold takes the input gain only", -0.25, 2.0, 1.0, 1.0, 0.0, -0.5, 0.0},
    {"the input gain drives the clip", 0.75, 2.0, 1.0, 1.0, 1.0, 1.0, 0.5},
    {"a low threshold", -0.5, 1.0, 0.25, 1.0, 0.5, -(0.5 - 0.64 * 0.25), 0.25},
    {"zero threshold clips everything", 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0},
};

TEST(ClipLaw, Figures) {
  for (const auto& c : kClipCases) {
    double e = -1.0;
    const double y = ClipLaw(c.v, c.g, c.t, c.s, c.h, e);
    EXPECT_NEAR(y, c.y, 1e-15) << c.what;
    EXPECT_NEAR(e, c.excess, 1e-15) << c.what;
  }
}

// Far above full scale a hard clip still lands exactly on the threshold,
// on both half-waves and at any "Harmonics" for the positive one, in the
// default rounding mode and in the audio block's (toward zero), and the
// excess is the whole overshoot.
TEST(ClipLaw, HugeSamplesLandOnTheThreshold) {
  const double samples[] = {1e6, 1e15, 1e30, 1e38, -1e30, -1e38};
  const double thresholds[] = {1.0, 0.5, 0.0063095734448019};  // 0, -6 and -44 dB
  for (const bool towardZero : {false, true}) {
    const unsigned saved = _mm_getcsr();
    if (towardZero) _mm_setcsr(BlockFloatingPointMode::kBlockMode);
    for (const double v : samples)
      for (const double t : thresholds)
        for (const double g : {1.0, 3.98}) {
          double e = -1.0;
          const double y = ClipLaw(v, g, t, 1.0, 1.0, e);
          EXPECT_EQ(y, std::copysign(t, v)) << v << " " << t << " " << g << " " << towardZero;
          EXPECT_EQ(e, std::fabs(v) * g - t);
          if (v > 0.0) {
            EXPECT_EQ(ClipLaw(v, g, t, 1.0, 0.0, e), t) << v << " harmonics 0";
          }
        }
    _mm_setcsr(saved);
  }
}

}  // namespace
