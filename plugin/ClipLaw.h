#pragma once
#include <cmath>

// The clipper's transfer law for one signed sample v with input gain g,
// threshold t, clip shape s (share of the overshoot removed) and harmonics h.
// Below the threshold the sample only takes the input gain. Above it the
// positive half-wave loses the whole shaped overshoot and the negative one
// (0.6 + 0.4 h)^2 of it, so h < 1 clips the two half-waves differently and
// adds even harmonics. Returns the clipped sample; excess gets the shaped
// amount removed (0 below the threshold).
//
// The law is y = a - e, computed as t + (over - e) with over = a - t: far
// above full scale a - e loses the threshold to rounding (a hard clip of
// 1e38 would leave the rounding error of 1e38, some +440 dBFS), while over
// and e are then equal and the threshold comes out exactly.
inline double ClipLaw(double v, double g, double t, double s, double h, double& excess) noexcept {
  const double a = std::fabs(v) * g;
  if (t > a) {
    excess = 0.0;
    return v * g;
  }
  const double over = a - t;
  const double e = s * over;
  excess = e;
  if (!(v < 0.0)) return t + (over - e);
  const double k = h * 0.4 + 0.6;
  return -(t + (over - k * k * e));
}
