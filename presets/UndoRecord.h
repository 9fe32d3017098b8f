#pragma once
#include <cstdint>

// One recorded change of a saved parameter. A sentinel (mParam -1) marks the
// bottom of a fresh stack: a step over it applies nothing.
struct UndoRecord {
  int mParam = -1;
  std::int64_t mTime = 0;  // wall-clock seconds when recorded
  double mNewValue = 0.0;  // parameter units
  double mOldValue = 0.0;
  std::uint32_t mType = 0;  // IParam::EParamType
  int mGroup = -1;          // gesture group id, -1 for a single change
  int mPanel = 0;           // control group shown when recorded, -1 without groups

  bool IsSentinel() const { return mParam < 0; }
};
