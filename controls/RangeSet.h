#pragma once
#include <string>

// One alternative range of a knob's parameter, chosen from the knob's
// context menu: selecting it rewrites the parameter's range, default,
// curve, step (and with it the display precision) and unit.
struct RangeSet {
  double mDefault = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mShape = 1.0;  // normalised = ((v - min) / (max - min))^(1 / shape)
  double mStep = 1.0;
  std::string mUnit;  // may be empty; at most 14 characters
  std::string mName;  // menu text

  // The default's position on the knob, 0..1.
  double NormalizedDefault() const;
};
