#pragma once
#include <string>
#include <vector>

#include "framework/plug/Relaxed.h"

// One parameter of the plug-in: its value in its own unit, range, step,
// curve shape, texts and the flags the host sees.
//
// Threads: initialised on the thread that builds the plug-in; the value is
// then written under the plug mutex and may be read from any thread (it is
// a relaxed atomic), the other fields change only under the plug mutex.
class IParam {
 public:
  enum EParamType { kTypeNone = 0, kTypeBool = 1, kTypeInt = 2, kTypeEnum = 3, kTypeDouble = 4 };

  struct DisplayText {
    int mValue;
    std::string mText;
  };

  static constexpr size_t kMaxTextLength = 31;

  IParam() = default;

  void InitBool(const char* name, bool defaultVal, const char* label = "", const char* group = "");
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               const char* group = "");
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", const char* group = "", double shape = 1.0);

  void SetDisplayText(int value, const char* text);
  void SetShape(double shape);
  void SetStep(double step);
  void SetMin(double v) { mMin = v; }
  void SetMax(double v) { mMax = v; }
  void SetDefault(double v) { mDefault = v; }
  void SetLabel(const char* label);

  // v limited to [min, max] (an inverted range holds at min).
  double Limit(double v) const;
  // Stores v limited to [min, max]. Neither the host nor any control is told.
  void Set(double v);
  // Stores the real value for a normalised one (see GetNonNormalized).
  void SetNormalized(double normalized) { mValue = GetNonNormalized(normalized); }
  // Stores v exactly as given (used only by initialisation, which keeps
  // defaults unclamped).
  void SetUnclamped(double v) { mValue = v; }

  double Value() const { return mValue; }
  bool Bool() const { return mValue.load() >= 0.5; }
  int Int() const { return static_cast<int>(mValue.load()); }
  double DBToAmp() const;

  // n = ((v' - min) / (max - min))^(1/shape), v' = v limited to [min, max];
  // for a typed parameter with a negative minimum a value above max is
  // negated first (+3 dB on a -44..0 threshold counts as -3 dB).
  double GetNormalized() const { return GetNormalized(mValue); }
  double GetNormalized(double value) const;
  // v = min + (max - min) n^shape, rounded to the step for every type but
  // doubles, then limited to max.
  double GetNonNormalized(double normalized) const;

  // Display text of a value: its display text when one exists for the
  // value's integer part, otherwise the number with the display precision.
  // A value outside the range is shown as the nearest end (the range taken
  // to include the default), a NaN as the default.
  void GetDisplayForHost(double value, bool normalized, std::string& text,
                         bool withDisplayText = true) const;
  std::string GetDisplayForHost(bool withDisplayText = true) const;
  std::string GetDisplayForHost(double value, bool withDisplayText = true) const;
  // The unit label, empty when a display text stands for the current value.
  const char* GetLabelForHost() const;
  const char* GetNameForHost() const { return mName.c_str(); }
  const char* GetDisplayText(int value) const;  // null when none
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const std::vector<DisplayText>& DisplayTexts() const { return mDisplayTexts; }

  EParamType Type() const { return mType; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  void GetBounds(double& lo, double& hi) const { lo = mMin; hi = mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetShape() const { return mShape; }
  double GetDefault() const { return mDefault; }
  int GetPrecision() const { return mDisplayPrecision; }
  const std::string& GetLabel() const { return mLabel; }
  const std::string& GetName() const { return mName; }
  const std::string& GetGroup() const { return mGroup; }

  // Flags the plug-in writes directly after initialisation.
  bool mNegateDisplay = false;
  bool mHostWritable = true;
  bool mIsMeta = false;
  bool mIsGlobalMeta = false;

 private:
  void SetTexts(const char* name, const char* label, const char* group);
  static int PrecisionOfStep(double step);

  EParamType mType = kTypeNone;
  Relaxed<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::string mName, mLabel, mGroup;
  std::vector<DisplayText> mDisplayTexts;
};
