#pragma once
#include <atomic>

// A value that one thread writes and another reads without a lock: every
// access is a relaxed atomic load or store, which on x86-64 compiles to the
// same plain move as an ordinary member but is not a data race. Use it for
// parameter copies the audio thread reads and display values it writes.
template <class T>
class Relaxed {
 public:
  constexpr Relaxed() noexcept : mValue(T{}) {}
  constexpr Relaxed(T v) noexcept : mValue(v) {}  // NOLINT: implicit on purpose
  Relaxed(const Relaxed& other) noexcept : mValue(other.load()) {}
  Relaxed& operator=(const Relaxed& other) noexcept { store(other.load()); return *this; }
  Relaxed& operator=(T v) noexcept { store(v); return *this; }
  operator T() const noexcept { return load(); }  // NOLINT: implicit on purpose

  T load() const noexcept { return mValue.load(std::memory_order_relaxed); }
  void store(T v) noexcept { mValue.store(v, std::memory_order_relaxed); }
  // Read-modify-write by one writer thread only (not an atomic increment).
  Relaxed& operator+=(T v) noexcept { store(load() + v); return *this; }
  Relaxed& operator-=(T v) noexcept { store(load() - v); return *this; }
  Relaxed& operator*=(T v) noexcept { store(load() * v); return *this; }

 private:
  std::atomic<T> mValue;
};
