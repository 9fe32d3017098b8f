#include "dsp/CascadeFilter.h"

#include <cmath>
#include <numbers>

namespace {

bool HasStages(int order) { return order >= 4 && order <= 12 && order % 2 == 0; }

}  // namespace

void CascadeFilter::SetOrder(int order) {
  FreeStages();
  if (!HasStages(order)) return;
  const Coefficients c = GetCoefficients();
  for (int i = 0; i < order / 2 - 1; ++i) {
    mStage[i] = std::make_unique<CascadeFilter>(false);
    mStage[i]->SetCoefficients(c);
  }
  mOrder = order;
}

void CascadeFilter::FreeStages() noexcept {
  for (int i = kMaxStages - 1; i >= 0; --i) {
    if (mStage[i]) mStage[i]->FreeStages();
    mStage[i].reset();
  }
  mOrder = 2;
}

void CascadeFilter::Reset() noexcept {
  mW1 = mW2 = 0.0;
  for (int i = 0; i < StageCount(); ++i) mStage[i]->Reset();
}

void CascadeFilter::SetCoefficients(const Coefficients& c) noexcept {
  mB0 = c.b0;
  mB1 = c.b1;
  mB2 = c.b2;
  mA1 = c.a1;
  mA2 = c.a2;
  for (int i = 0; i < StageCount(); ++i) mStage[i]->SetCoefficients(c);
}

void CascadeFilter::Design(int type, bool bandwidthFlag, double f, double fs, double q,
                           double gainDb) noexcept {
  if (f > kMaxCornerRatio * fs) f = kMaxCornerRatio * fs;
  const double w0 = 2.0 * std::numbers::pi * f / fs;
  const double cs = std::cos(w0);
  const double sn = std::sin(w0);
  const double alpha = bandwidthFlag ? sn * std::sinh(0.34657359027997264 * q * w0 / sn)
                                     : sn / (2.0 * q);
  const double A = std::pow(10.0, gainDb / 40.0);
  const double K = std::tan(std::numbers::pi * f / fs);
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
  switch (type) {
    case kFilterLowpass:
      b0 = (1.0 - cs) / 2.0; b1 = 1.0 - cs; b2 = (1.0 - cs) / 2.0;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterHighpass:
      b0 = (1.0 + cs) / 2.0; b1 = -(1.0 + cs); b2 = (1.0 + cs) / 2.0;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterBandpassPeakQ:
      b0 = sn / 2.0; b1 = 0.0; b2 = -sn / 2.0;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterBandpass:
      b0 = alpha; b1 = 0.0; b2 = -alpha;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterNotch:
      b0 = 1.0; b1 = -2.0 * cs; b2 = 1.0;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterAllpass:
      b0 = 1.0 - alpha; b1 = -2.0 * cs; b2 = 1.0 + alpha;
      a0 = 1.0 + alpha; a1 = -2.0 * cs; a2 = 1.0 - alpha;
      break;
    case kFilterLowpassCritical:
      b0 = K * K; b1 = 2.0 * K * K; b2 = K * K;
      a0 = (1.0 + K) * (1.0 + K); a1 = 2.0 * (K * K - 1.0); a2 = (1.0 - K) * (1.0 - K);
      break;
    case kFilterHighpassCritical:
      b0 = 1.0; b1 = -2.0; b2 = 1.0;
      a0 = (1.0 + K) * (1.0 + K); a1 = 2.0 * (K * K - 1.0); a2 = (1.0 - K) * (1.0 - K);
      break;
    case kFilterPeaking:
      b0 = 1.0 + alpha * A; b1 = -2.0 * cs; b2 = 1.0 - alpha * A;
      a0 = 1.0 + alpha / A; a1 = -2.0 * cs; a2 = 1.0 - alpha / A;
      break;
    case kFilterLowShelf: {
      const double S = sn * std::sqrt(A) / q;  // the shelves always read q as Q
      b0 = A * ((A + 1.0) - (A - 1.0) * cs + S);
      b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
      b2 = A * ((A + 1.0) - (A - 1.0) * cs - S);
      a0 = (A + 1.0) + (A - 1.0) * cs + S;
      a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
      a2 = (A + 1.0) + (A - 1.0) * cs - S;
      break;
    }
    case kFilterHighShelf: {
      const double S = sn * std::sqrt(A) / q;
      b0 = A * ((A + 1.0) + (A - 1.0) * cs + S);
      b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
      b2 = A * ((A + 1.0) + (A - 1.0) * cs - S);
      a0 = (A + 1.0) - (A - 1.0) * cs + S;
      a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
      a2 = (A + 1.0) - (A - 1.0) * cs - S;
      break;
    }
    default:  // an unknown design passes the signal through unchanged
      break;
  }
  const Coefficients c{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
  SetCoefficients(c);
  for (int i = 0; i < StageCount(); ++i) mStage[i]->SetCoefficients(c);
}

namespace {
// The section's output for the next two samples without input, as a linear
// map of its delay values (w1, w2).
struct ZeroInputMap {
  double m00, m01, m10, m11;
};
ZeroInputMap ZeroInputResponse(const CascadeFilter::Coefficients& c) noexcept {
  // w0 = -a1 w1 - a2 w2; y0 = b0 w0 + b1 w1 + b2 w2;
  // w-1 = -a1 w0 - a2 w1; y1 = b0 w-1 + b1 w0 + b2 w1.
  return {c.b1 - c.b0 * c.a1, c.b2 - c.b0 * c.a2,
          c.b0 * (c.a1 * c.a1 - c.a2) - c.b1 * c.a1 + c.b2, c.b0 * c.a1 * c.a2 - c.b1 * c.a2};
}
}  // namespace

void CascadeFilter::SetCoefficientsKeepingOutput(const Coefficients& c) noexcept {
  const ZeroInputMap from = ZeroInputResponse(GetCoefficients()), to = ZeroInputResponse(c);
  const double y0 = from.m00 * mW1 + from.m01 * mW2, y1 = from.m10 * mW1 + from.m11 * mW2;
  const double det = to.m00 * to.m11 - to.m01 * to.m10;
  if (std::fabs(det) > 1e-300) {
    const double w1 = (y0 * to.m11 - to.m01 * y1) / det, w2 = (to.m00 * y1 - y0 * to.m10) / det;
    // Towards a higher corner the old delay values are far too large for the
    // new design and are re-expressed; towards a lower one they are smaller
    // than the new design's own and grow into it without a click, whereas
    // forcing the old output's slope onto a slower filter would overshoot.
    if (std::isfinite(w1) && std::isfinite(w2) &&
        std::fabs(w1) + std::fabs(w2) < std::fabs(mW1) + std::fabs(mW2)) {
      mW1 = w1;
      mW2 = w2;
    }
  }
  mB0 = c.b0;
  mB1 = c.b1;
  mB2 = c.b2;
  mA1 = c.a1;
  mA2 = c.a2;
  for (int i = 0; i < StageCount(); ++i) mStage[i]->SetCoefficientsKeepingOutput(c);
}
