#include "app/DemoMaterial.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPeak = 1.6;  // about +4 dBFS

struct Noise {
  unsigned state = 12345u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

}  // namespace

Audio SynthesiseDemoMaterial(int sampleRate, double seconds) {
  const double fs = sampleRate;
  const long frames = static_cast<long>(seconds * fs);
  const double beat = 0.5 * fs;  // 120 bpm
  // E1 G1 A1 C2 in Hz, one note per beat, two bars repeating.
  const double bassNotes[] = {41.2, 41.2, 49.0, 55.0, 41.2, 41.2, 65.4, 55.0};
  Audio a;
  a.channels = 2;
  a.sampleRate = sampleRate;
  a.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  a.samples.assign(size_t(frames) * 2, 0.0f);
  std::vector<double> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  Noise noise;
  double hatLp = 0.0, kickPhase = 0.0, bassPhase = 0.0;
  for (long i = 0; i < frames; ++i) {
    const long beatIndex = long(double(i) / beat);
    const double tb = (double(i) - double(beatIndex) * beat) / fs;        // s since the beat
    const double t8 = std::fmod(double(i), beat / 2.0) / fs;              // s since the eighth
    // Kick on every beat: a falling sine sweep with a fast decay.
    const double kickFreq = 45.0 + 110.0 * std::exp(-tb * 30.0);
    kickPhase += kTwoPi * kickFreq / fs;
    const double kick = std::sin(kickPhase) * std::exp(-tb * 7.0);
    // Snare on beats 2 and 4: a noise burst over a 190 Hz body.
    const double n = noise.Next();
    const double snare =
        (beatIndex % 2 == 1) ? (0.6 * n + 0.4 * std::sin(kTwoPi * 190.0 * tb)) * std::exp(-tb * 18.0) : 0.0;
    // Hi-hat on every eighth: high-passed noise, short.
    hatLp += 0.3 * (n - hatLp);
    const double hat = (n - hatLp) * std::exp(-t8 * 60.0);
    // Bass: a saw-like tone of five harmonics with a plucked envelope.
    const double f0 = bassNotes[beatIndex % 8];
    bassPhase += kTwoPi * f0 / fs;
    double bass = 0.0;
    for (int k = 1; k <= 5; ++k) bass += std::sin(bassPhase * k) / k;
    bass *= 0.5 * (0.4 + 0.6 * std::exp(-tb * 4.0));
    left[size_t(i)] = 0.9 * kick + 0.45 * snare + 0.25 * hat + 0.55 * bass;
    right[size_t(i)] = 0.9 * kick + 0.40 * snare + 0.30 * hat * -1.0 + 0.55 * bass;
  }
  double peak = 0.0;
  for (long i = 0; i < frames; ++i)
    peak = std::max({peak, std::fabs(left[size_t(i)]), std::fabs(right[size_t(i)])});
  const double scale = peak > 0.0 ? kPeak / peak : 1.0;
  for (long i = 0; i < frames; ++i) {
    a.samples[size_t(2 * i)] = float(left[size_t(i)] * scale);
    a.samples[size_t(2 * i + 1)] = float(right[size_t(i)] * scale);
  }
  return a;
}
