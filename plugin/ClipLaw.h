#pragma once
#include <cmath>

// The clipper's transfer law for one signed sample v with input gain g,
// threshold t, clip shape s (share of the overshoot removed) and harmonics h.
// Below the threshold the sample only takes the input gain. Above it the
// positive half-wave loses the whole shaped overshoot and the negative one
// (0.6 + 0.4 h)^2 of it, so h < 1 clips the two half-waves differently and
// adds even harmonics. Returns the clipped sample; excess gets the shaped
// amount removed (0 below the threshold).
inline double ClipLaw(double v, double g, double t, double s, double h, double& excess) noexcept {
  const double a = std::fabs(v) * g;
  if (t > a) {
    excess = 0.0;
    return v * g;
  }
  const double e = s * (a - t);
  excess = e;
  if (!(v < 0.0)) return a - e;
  const double k = h * 0.4 + 0.6;
  return -(a - k * k * e);
}
