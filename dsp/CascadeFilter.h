#pragma once
#include <memory>

// Filter design codes of CascadeFilter::Design.
enum ECascadeFilterType {
  kFilterLowpass = 0,
  kFilterHighpass = 1,
  kFilterBandpassPeakQ = 2,
  kFilterBandpass = 3,
  kFilterNotch = 4,
  kFilterAllpass = 5,
  kFilterLowpassCritical = 6,
  kFilterHighpassCritical = 7,
  kFilterPeaking = 8,
  kFilterLowShelf = 9,
  kFilterHighShelf = 10,
};

// A second-order section (direct form II) that may own further identical
// sections in series, so that an order-n filter is n/2 copies of one design.
// The crossovers use order 4: two Q 0.707 sections give a Linkwitz-Riley
// response whose low-pass and high-pass outputs sum flat.
//
// Threads: SetOrder, Design, Reset and FreeStages run on the thread that
// builds, reconfigures or resets the plug-in; Process runs on the audio
// thread. SetOrder allocates and must not run while Process may.
class CascadeFilter {
 public:
  static constexpr int kMaxStages = 5;  // order 12 = this section + 5 stages
  // Above this share of the sample rate a corner is pulled down: at or above
  // Nyquist the low- and high-pass sections would have poles outside the unit
  // circle (an "LPF" of 20 kHz at 32 kHz), so the design would blow up.
  static constexpr double kMaxCornerRatio = 0.49;

  struct Coefficients {
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  };

  explicit CascadeFilter(bool cascade = true) noexcept : mCascade(cascade) {}
  ~CascadeFilter() = default;  // the stages go with mStage
  CascadeFilter(const CascadeFilter&) = delete;
  CascadeFilter& operator=(const CascadeFilter&) = delete;

  // Order 4, 6, 8, 10 or 12 builds order/2 - 1 stages carrying this
  // section's coefficients; any other order leaves the section alone.
  void SetOrder(int order);
  // Computes the coefficients for the design code and copies them into every
  // stage; the delay values stay. An unknown code gives a pass-through.
  void Design(int type, bool bandwidthFlag, double frequencyHz, double sampleRate,
              double qOrBandwidth, double gainDb) noexcept;
  void Reset() noexcept;
  void FreeStages() noexcept;
  // Sets this section's and every stage's coefficients, as Design leaves
  // them; lets a design made elsewhere be installed by the audio thread.
  void SetCoefficients(const Coefficients& c) noexcept;
  // The same, for a filter that is running: where the new design would meet
  // delay values too large for it, they are re-expressed so that the
  // section's output carries on where it was (the next two samples it would
  // give without input stay the same). Swapping the coefficients of a direct-form-II section alone leaves
  // delay values scaled for the old design; moving a corner from 20 Hz to
  // 1 kHz that way makes a click thousands of times the signal's level.
  void SetCoefficientsKeepingOutput(const Coefficients& c) noexcept;

  double Process(double x) noexcept {
    if (mCascade)
      for (int i = StageCount() - 1; i >= 0; --i) x = mStage[i]->ProcessSection(x);
    return ProcessSection(x);
  }

  int Order() const noexcept { return mOrder; }
  int StageCount() const noexcept { return mOrder / 2 - 1; }
  bool IsCascade() const noexcept { return mCascade; }
  Coefficients GetCoefficients() const noexcept { return {mB0, mB1, mB2, mA1, mA2}; }
  const CascadeFilter* Stage(int i) const noexcept { return mStage[i].get(); }
  double W1() const noexcept { return mW1; }
  double W2() const noexcept { return mW2; }

  // The sections one at a time, in the order Process runs them (the stages
  // from the last, then this one), for code that runs several filters side
  // by side and keeps their delay values in registers meanwhile.
  int SectionCount() const noexcept { return mCascade ? StageCount() + 1 : 1; }
  CascadeFilter& Section(int k) noexcept {
    return k == SectionCount() - 1 ? *this : *mStage[StageCount() - 1 - k];
  }
  void SetState(double w1, double w2) noexcept {
    mW1 = w1;
    mW2 = w2;
  }

 private:
  double ProcessSection(double x) noexcept {
    const double w = x - mA1 * mW1 - mA2 * mW2;
    const double y = mB0 * w + mB1 * mW1 + mB2 * mW2;
    mW2 = mW1;
    mW1 = w;
    return y;
  }

  double mB0 = 0.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
  double mW1 = 0.0, mW2 = 0.0;
  int mOrder = 2;
  std::unique_ptr<CascadeFilter> mStage[kMaxStages];
  bool mCascade;
};
