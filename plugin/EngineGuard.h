#pragma once
#include <atomic>
#include <thread>

// Hands the engine's reshapeable storage (delay lines, oversampler rows,
// filter and follower state) between the audio thread and a reconfiguration.
//
// The audio thread claims the guard for one block without ever waiting: when
// a reconfiguration holds it, the block is told so and must leave the storage
// alone. A reconfiguration (oversampling set-up, reset) claims it by waiting
// for the running block to end, which takes at most one block. Nested claims
// on the reconfiguring thread are counted, so a set-up may run inside a reset
// or another parameter change; reconfigurations run under the plug mutex, so
// only one thread at a time can be inside one.
class EngineGuard {
 public:
  // Audio thread. True: the block owns the storage until LeaveBlock.
  bool TryEnterBlock() noexcept {
    int expected = kFree;
    return mState.compare_exchange_strong(expected, kInBlock, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }
  void LeaveBlock() noexcept { mState.store(kFree, std::memory_order_release); }

  // Reconfiguring thread, under the plug mutex.
  void EnterReconfigure() noexcept {
    if (mDepth++ > 0) return;
    int expected = kFree;
    while (!mState.compare_exchange_weak(expected, kReconfiguring, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
      expected = kFree;
      std::this_thread::yield();
    }
  }
  void LeaveReconfigure() noexcept {
    if (--mDepth > 0) return;
    mState.store(kFree, std::memory_order_release);
  }

 private:
  enum { kFree = 0, kInBlock = 1, kReconfiguring = 2 };
  std::atomic<int> mState{kFree};
  int mDepth = 0;  // reconfiguring thread only
};

// Holds the guard for a reconfiguration's scope.
class EngineReconfigureScope {
 public:
  explicit EngineReconfigureScope(EngineGuard& guard) noexcept : mGuard(guard) {
    mGuard.EnterReconfigure();
  }
  ~EngineReconfigureScope() { mGuard.LeaveReconfigure(); }
  EngineReconfigureScope(const EngineReconfigureScope&) = delete;
  EngineReconfigureScope& operator=(const EngineReconfigureScope&) = delete;

 private:
  EngineGuard& mGuard;
};
