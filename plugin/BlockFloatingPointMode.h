#pragma once
#include <xmmintrin.h>

// The floating-point mode of one audio block: flush-to-zero, denormals-are-
// zero, every exception masked and rounding toward zero (MXCSR 0xffc0).
// Decaying filter, follower and FIR states would otherwise fall into slow
// denormal arithmetic. The host's mode comes back, with the six sticky
// exception flags cleared, however the scope is left.
class BlockFloatingPointMode {
 public:
  static constexpr unsigned kBlockMode = 0xffc0;
  static constexpr unsigned kExceptionFlags = 0x3f;

  BlockFloatingPointMode() noexcept : mSaved(_mm_getcsr()) { _mm_setcsr(kBlockMode); }
  ~BlockFloatingPointMode() { _mm_setcsr(mSaved & ~kExceptionFlags); }
  BlockFloatingPointMode(const BlockFloatingPointMode&) = delete;
  BlockFloatingPointMode& operator=(const BlockFloatingPointMode&) = delete;

 private:
  unsigned mSaved;
};
