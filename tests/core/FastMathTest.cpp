#include "core/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FastExpd, FixedPointsAndLimits) {
  EXPECT_EQ(FastExpd(0.0), 1.0);
  EXPECT_DOUBLE_EQ(FastExpd(1.0), std::exp(1.0));
  EXPECT_EQ(FastExpd(-120.0 * kDbToNeper), kSilenceFloor);
  EXPECT_EQ(FastExpd(-708.3964185322641), 0.0);
  EXPECT_NEAR(FastExpd(-708.39) / 2.24e-308, 1.0, 0.01);
  EXPECT_TRUE(std::isinf(FastExpd(709.782712893384)));
}

TEST(FastExpd, RelativeErrorWithinItsBounds) {
  double worst50 = 0.0, worst700 = 0.0;
  for (double x = -700.0; x <= 700.0; x += 0.0137) {
    const double rel = std::fabs(FastExpd(x) / std::exp(x) - 1.0);
    worst700 = std::max(worst700, rel);
    if (std::fabs(x) <= 50.0) worst50 = std::max(worst50, rel);
  }
  EXPECT_LT(worst700, 1e-13);
  EXPECT_LT(worst50, 6e-15);
}

// Up to ln(DBL_MAX) e^x is a finite double, and so is the result, to the
// same accuracy: the last half table step below the limit included, where
// x * 2048 / ln 2 rounds up to the first power of two past the exponent range.
TEST(FastExpd, FiniteUpToTheLargestDouble) {
  const double limit = 709.782712893384;
  double worst = 0.0;
  for (double x = 709.78; x < limit; x += 1e-7) {
    const double y = FastExpd(x);
    ASSERT_TRUE(std::isfinite(y)) << x;
    worst = std::max(worst, std::fabs(y / std::exp(x) - 1.0));
  }
  EXPECT_LT(worst, 1e-13);
  const double below = std::nextafter(limit, 0.0);
  EXPECT_TRUE(std::isfinite(FastExpd(below)));
  EXPECT_NEAR(FastExpd(below) / std::exp(below), 1.0, 1e-13);
  EXPECT_TRUE(std::isinf(FastExpd(limit)));
  EXPECT_TRUE(std::isinf(FastExpd(1000.0)));
}

TEST(FastLog, FixedPointsAndAccuracy) {
  EXPECT_EQ(FastLog(1.0f), 0.0f);
  EXPECT_NEAR(FastLog(2.0f), 0.69314718f, 1e-6);
  EXPECT_NEAR(FastLog(0.5f), -FastLog(2.0f), 1e-6);
  EXPECT_NEAR(FastLog(10.0f), 2.3025851f, 2e-6);
  float worst = 0.0f;
  for (double x = 1e-12; x < 1000.0; x *= 1.0137) {
    const float fx = static_cast<float>(x);
    worst = std::max(worst, std::fabs(FastLog(fx) - static_cast<float>(std::log(fx))));
  }
  EXPECT_LT(worst, 3e-6f);
}

TEST(DecibelConstants, AreReciprocal) {
  EXPECT_NEAR(kDbToNeper * kNeperToDb, 1.0, 1e-15);
  EXPECT_EQ(kDbToNeper, std::log(10.0) / 20.0);
}
