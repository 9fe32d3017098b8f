#pragma once
#include <mutex>

// The framework's recursive mutex. Recursion is required: a parameter change
// can run further parameter changes (undo steps, A/B recalls) on the same
// thread while the lock is held.
class WDL_Mutex {
 public:
  void Enter() { mMutex.lock(); }
  void Leave() { mMutex.unlock(); }
  bool TryEnter() { return mMutex.try_lock(); }
  // BasicLockable, so std::lock_guard and std::scoped_lock work too.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

 private:
  std::recursive_mutex mMutex;
};

class WDL_MutexLock {
 public:
  explicit WDL_MutexLock(WDL_Mutex* m) : mMutex(m) { if (mMutex) mMutex->Enter(); }
  ~WDL_MutexLock() { if (mMutex) mMutex->Leave(); }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

 private:
  WDL_Mutex* mMutex;
};
