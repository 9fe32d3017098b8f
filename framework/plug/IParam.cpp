/*
 * Converts a parameter between its own unit, the 0 to 1 range and display text. An Init method
 * sets the type, range, step and shape, and the conversions then read those fields. Stored values
 * pass through Limit in Set, while the Init methods store the default as given, even outside the
 * range.
 */
#include "framework/plug/IParam.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/plug/NumberText.h"

namespace {
std::string Limited(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > IParam::kMaxTextLength) s.resize(IParam::kMaxTextLength);
  return s;
}
}  // namespace

void IParam::SetTexts(const char* name, const char* label, const char* group) {
  mName = Limited(name);
  mLabel = Limited(label);
  mGroup = Limited(group);
}

// Gives the number of decimals needed to show a step, at most 6: 0.25 becomes 2.5, then 25, so the
// answer is 2.
int IParam::PrecisionOfStep(double step) {
  int precision = 0;
  double s = std::fabs(step);
  // Count the decimal shifts that make the step whole; the tolerance absorbs
  // binary representation error (0.01 * 10 * 10 is not exactly 1).
  while (precision < 6 && std::fabs(s - std::round(s)) > 1e-9 * std::max(1.0, s)) {
    s *= 10.0;
    ++precision;
  }
  return precision;
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, const char* group) {
  // A type that is already set stays, so initialising again with another Init method changes the
  // range and value but not the type.
  if (mType == kTypeNone) mType = kTypeBool;
  SetTexts(name, label, group);
  mValue = defaultVal ? 1.0 : 0.0;
  mDefault = mValue;
  mMin = 0.0;
  mMax = 1.0;
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
  SetDisplayText(0, "off");
  SetDisplayText(1, "on");
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label,
                     const char* group) {
  if (mType == kTypeNone) mType = kTypeInt;
  SetTexts(name, label, group);
  mValue = defaultVal;
  mDefault = defaultVal;
  mMin = minVal;
  // Keeps max at least one above min, so the range is never empty: 5 to 5 becomes 5 to 6.
  mMax = std::max<double>(maxVal, minVal + 1);
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, const char* group, double shape) {
  if (mType == kTypeNone) mType = kTypeDouble;
  SetTexts(name, label, group);
  mValue = defaultVal;
  mDefault = defaultVal;
  mMin = minVal;
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mDisplayPrecision = PrecisionOfStep(step);
  SetShape(shape);
}

void IParam::SetDisplayText(int value, const char* text) {
  mDisplayTexts.push_back({value, Limited(text)});
}

void IParam::SetShape(double shape) {
  // Zero is ignored and the earlier shape stays, because GetNormalized divides by the shape.
  if (shape != 0.0) mShape = shape;
}

void IParam::SetStep(double step) {
  mStep = step;
  mDisplayPrecision = PrecisionOfStep(step);
}

void IParam::SetLabel(const char* label) { mLabel = Limited(label); }

// std::clamp is undefined when the upper bound is below the lower one, so an inverted range
// collapses to mMin.
double IParam::Limit(double v) const { return std::clamp(v, mMin, std::max(mMin, mMax)); }

void IParam::Set(double v) { mValue = Limit(v); }

// The factor is ln(10) / 20, which makes this 10^(dB / 20): -6 dB gives about 0.501.
double IParam::DBToAmp() const { return std::exp(mValue.load() * 0.1151292546497); }

double IParam::GetNormalized(double value) const {
  if (mType != kTypeNone && mMin < 0.0 && value > mMax) value = -value;
  value = Limit(value);
  const double range = mMax - mMin;
  // SetMin and SetMax can leave an empty or inverted range; answering 0 avoids dividing by it.
  if (range <= 0.0) return 0.0;
  const double n = (value - mMin) / range;
  return mShape == 1.0 ? n : std::pow(n, 1.0 / mShape);
}

double IParam::GetNonNormalized(double normalized) const {
  const double n = std::clamp(normalized, 0.0, 1.0);
  double v = mMin + (mMax - mMin) * (mShape == 1.0 ? n : std::pow(n, mShape));
  // Rounds to multiples of the step counted from zero, not from mMin. With a step of 1, 2.6
  // becomes floor(3.1) = 3.
  if (mType != kTypeDouble && mStep > 0.0) v = std::floor(v / mStep + 0.5) * mStep;
  // Rounding up can pass the maximum: with a step of 1 and a maximum of 2.5, 2.5 rounds to 3 and
  // is brought back to 2.5.
  return std::min(v, mMax);
}

const char* IParam::GetDisplayText(int value) const {
  // The first match wins, so a text added later for the same value is never shown.
  for (const auto& d : mDisplayTexts)
    if (d.mValue == value) return d.mText.c_str();
  return nullptr;
}

void IParam::GetDisplayForHost(double value, bool normalized, std::string& text,
                               bool withDisplayText) const {
  if (normalized) value = GetNonNormalized(value);
  // A host may ask for any number. The conversions to int below are defined
  // only for values that fit, so the value is first held to the range (which
  // takes in the default: one may lie outside it and shows as itself).
  if (std::isnan(value)) value = mDefault;
  value = std::clamp(value, std::min(mMin, mDefault), std::max(mMax, mDefault));
  if (withDisplayText && !mDisplayTexts.empty()) {
    // The cast drops the fraction, so 1.7 finds the text for 1.
    if (const char* dt = GetDisplayText(static_cast<int>(value))) {
      text = dt;
      return;
    }
  }
  // Negated only after the lookup, so display texts are keyed by the value as stored.
  if (mNegateDisplay) value = -value;
  text = mDisplayPrecision == 0 ? std::to_string(static_cast<int>(value))
                                : FixedText(value, mDisplayPrecision);
}

std::string IParam::GetDisplayForHost(bool withDisplayText) const {
  return GetDisplayForHost(mValue.load(), withDisplayText);
}

std::string IParam::GetDisplayForHost(double value, bool withDisplayText) const {
  std::string s;
  GetDisplayForHost(value, false, s, withDisplayText);
  return s;
}

const char* IParam::GetLabelForHost() const {
  if (!mDisplayTexts.empty() && GetDisplayText(static_cast<int>(mValue.load()))) return "";
  return mLabel.c_str();
}
