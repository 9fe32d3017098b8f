#include "controls/RangeSet.h"

#include <cmath>

double RangeSet::NormalizedDefault() const {
  const double d = (mDefault - mMin) / (mMax - mMin);
  // A default outside the range (a colour that starts below its minimum)
  // still gives a position; only the knob's own push limits it.
  if (mShape == 1.0 || d < 0.0) return d;
  return std::pow(d, 1.0 / mShape);
}
