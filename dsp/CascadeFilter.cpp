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
