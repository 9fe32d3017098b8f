#pragma once

// The request handling shared by the Upsampler's and Downsampler's designs.
struct PolyphaseLayout {
  int factor;        // held to 1..8
  int taps;          // held to 8..504, raised to a multiple of factor
  int tapsPerPhase;  // taps / factor, at most the 64 a phase row holds
};

inline constexpr int kPolyphaseMaxFactor = 8;
inline constexpr int kPolyphaseDesignCapacity = 512;

// The fixed rows cannot carry a factor above 8 or more than 64 taps per row:
// such a request is held to what they can carry rather than written past
// their end.
PolyphaseLayout PlanPolyphase(int factor, int taps) noexcept;

// Designs the prototype of l.taps taps into h (kPolyphaseDesignCapacity
// doubles), with the cutoff held to 0..0.5 cycles per high-rate sample.
void DesignPrototype(double* h, const PolyphaseLayout& l, int windowType, double cutoff,
                     double param);
