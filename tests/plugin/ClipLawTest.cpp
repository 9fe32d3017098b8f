#include <gtest/gtest.h>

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

}  // namespace
