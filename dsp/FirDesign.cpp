#include "dsp/FirDesign.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Sum of cosine terms a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x) + a4 cos(4x).
double CosineSum(const double* a, int terms, double x) {
  double v = 0.0;
  for (int k = 0; k < terms; ++k) v += ((k % 2) ? -a[k] : a[k]) * std::cos(k * x);
  return v;
}

void FillWindow(double* w, int n, int type, double param) {
  static constexpr double kBlackman[] = {0.42, 0.5, 0.08};
  static constexpr double kHann[] = {0.5, 0.5};
  static constexpr double kHamming[] = {0.54, 0.46};
  static constexpr double kNuttall[] = {0.355768, 0.487396, 0.144232, 0.012604};
  static constexpr double kBlackmanNuttall[] = {0.3635819, 0.4891775, 0.1365995, 0.0106411};
  static constexpr double kBlackmanHarris[] = {0.35875, 0.48829, 0.14128, 0.01168};
  static constexpr double kFlatTop[] = {0.21557895, 0.41663158, 0.277263158, 0.083578947,
                                        0.006947368};
  if (n == 1) {  // a single tap has no shape to window
    w[0] = 1.0;
    return;
  }
  const double N = n - 1;
  auto cosines = [&](const double* a, int terms) {
    for (int i = 0; i < n; ++i) w[i] = CosineSum(a, terms, kTwoPi * i / N);
  };
  switch (type) {
    case kWindowBlackman: cosines(kBlackman, 3); break;
    case kWindowHann: cosines(kHann, 2); break;
    case kWindowHamming: cosines(kHamming, 2); break;
    case kWindowNuttall: cosines(kNuttall, 4); break;
    case kWindowBlackmanNuttall: cosines(kBlackmanNuttall, 4); break;
    case kWindowBlackmanHarris: cosines(kBlackmanHarris, 4); break;
    case kWindowFlatTop: cosines(kFlatTop, 5); break;
    case kWindowKaiser: {
      const double norm = BesselI0Series(param);
      for (int i = 0; i < n; ++i) {
        const double x = 2.0 * i / N - 1.0;
        w[i] = BesselI0Series(param * std::sqrt(1.0 - x * x)) / norm;
      }
      break;
    }
    case kWindowFourTerm:
      // Taken one tap late, and with the last term added rather than taken off.
      for (int i = 0; i < n; ++i) {
        const double x = kTwoPi * (i + 1) / N;
        w[i] = 0.402 - 0.498 * std::cos(x) + 0.098 * std::cos(2 * x) + 0.001 * std::cos(3 * x);
      }
      break;
    case kWindowKbd: KbdWindow(w, n, param); break;
    default:
      for (int i = 0; i < n; ++i) w[i] = 1.0;
      break;
  }
}

}  // namespace

void DesignLowpassFir(double* h, int n, int windowType, double cutoff, double param) {
  if (n < 1) return;
  std::vector<double> sinc(static_cast<size_t>(n));
  std::vector<double> window(static_cast<size_t>(n));
  const double W = kTwoPi * cutoff;
  const double c = (n - 1) / 2.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = i - c;
    sinc[i] = t == 0.0 ? W : std::sin(t * W) / t;
    sum += sinc[i];
  }
  // Below 2^-54 a tap only carries the sine's rounding noise.
  constexpr double kFlush = 5.551115123125783e-17;
  // A cutoff of 0 leaves nothing to normalise: the kernel stays all zero
  // rather than 0 / 0.
  if (sum == 0.0) sum = 1.0;
  for (int i = 0; i < n; ++i) {
    sinc[i] /= sum;
    if (std::fabs(sinc[i]) < kFlush) sinc[i] = 0.0;
  }
  FillWindow(window.data(), n, windowType, param);
  // Tapering the outer lobes moves the sum off 1 again (+1.4 % for the 2X
  // interpolator's kernel): the finished kernel is scaled back to unit gain
  // at DC, so that a path through it keeps the level of the paths beside it.
  double windowedSum = 0.0;
  for (int i = 0; i < n; ++i) {
    h[i] = sinc[i] * window[i];
    windowedSum += h[i];
  }
  if (windowedSum == 0.0) return;
  for (int i = 0; i < n; ++i) h[i] /= windowedSum;
}

void KbdWindow(double* w, int n, double param) {
  if (n < 1) return;
  if (n < 2) {
    w[0] = 1.0;
    return;
  }
  if (n % 2) {
    w[n - 1] = 1.0;
    --n;
  }
  const double alpha = param * std::numbers::pi;
  const int half = n / 2;
  double running = 0.0;
  for (int j = 0; j < half; ++j) {
    const double t = 4.0 * j / n - 1.0;
    const double arg = alpha * std::sqrt(1.0 - t * t);
    running += arg == 0.0 ? 1.0 : BesselI0Rational(arg);
    w[j] = running;
  }
  // The Kaiser window's last point sits at t = 1, where I0(0) = 1.
  const double total = w[half - 1] + 1.0;
  for (int j = 0; j < half; ++j) {
    w[j] = std::sqrt(w[j] / total);
    w[n - 1 - j] = w[j];
  }
}

double BesselI0Rational(double x) noexcept {
  if (x == 0.0) return 1.0;
  static constexpr double p[] = {
      1440482982.27235,     356644482.244025,     21641557.2361227,     571661.130563785,
      8307.92541809429,     75.4337328948189,     0.463076284721,       0.00202591084143397,
      6.54858370096785e-6,  1.60224679395361e-8,  3.0093112711296e-11,  4.35125971262668e-14,
      4.794402575483e-17,   3.80715242345326e-20, 2.10580722890567e-23};
  const double y = x * x;
  double P = p[14];
  for (int k = 13; k >= 0; --k) P = P * y + p[k];
  const double Q = ((y - 3076.46912682801) * y + 3476263.32405882) * y - 1440482982.27235;
  return -P / Q;
}

double BesselI0Series(double x) noexcept {
  const double b = x / 2.0;
  double term = 1.0;  // b^k / k!
  double sum = 1.0;
  for (int k = 1; k <= 9; ++k) {
    term *= b / k;
    sum += term * term;
  }
  return sum;
}
