/*
 * Holds the process's default platform in one atomic pointer; null means the built-in headless
 * object, constructed on first use.
 */
#include "framework/platform/IPlatform.h"

#include <atomic>

#include "framework/platform/HeadlessPlatform.h"

namespace {
std::atomic<IPlatform*> gDefault{nullptr};

IPlatform& BuiltIn() {
  static HeadlessPlatform platform;
  return platform;
}
}  // namespace

IPlatform& DefaultPlatform() {
  IPlatform* p = gDefault.load(std::memory_order_acquire);
  return p ? *p : BuiltIn();
}

// The pointer is borrowed, so the object must outlive its use as default.
void SetDefaultPlatform(IPlatform* platform) { gDefault.store(platform, std::memory_order_release); }
