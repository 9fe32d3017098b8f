#pragma once
#include <cstdint>

#include "framework/graphics/IGraphicsStructs.h"
#include "framework/plug/Relaxed.h"

// A colour that one thread rewrites while others read it: the four channels
// travel packed in one relaxed atomic word, so a reader always sees a whole
// colour, never half of an old and half of a new one.
class RelaxedColor {
 public:
  constexpr RelaxedColor() noexcept : mPacked(PackColor(IColor())) {}
  constexpr RelaxedColor(const IColor& c) noexcept : mPacked(PackColor(c)) {}  // NOLINT: implicit on purpose
  RelaxedColor& operator=(const IColor& c) noexcept {
    mPacked.store(PackColor(c));
    return *this;
  }
  IColor Get() const noexcept { return UnpackColor(mPacked.load()); }
  operator IColor() const noexcept { return Get(); }  // NOLINT: implicit on purpose
  std::uint32_t Packed() const noexcept { return mPacked.load(); }
  void SetPacked(std::uint32_t p) noexcept { mPacked.store(p); }

 private:
  Relaxed<std::uint32_t> mPacked;
};
