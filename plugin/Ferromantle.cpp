#include "plugin/Ferromantle.h"

#include <memory>
#include <mutex>

#include "plugin/FerromantleIdentity.h"

using namespace FerromantleIdentity;

Ferromantle::Ferromantle(const IPlugInstanceInfo& info)
    : IPlugAU(info, kSavedParams, kChannelIO, kPresetSlots, kEffectName, kProductName, kMfrName,
              kVersion, kUniqueID, kMfrID, kInitialLatency, false, true, false, 0) {
  // Step 2: the parameter copies start at their member initialisers.

  // Step 3: the editor's parameters are appended; only the first 47 are saved.
  while (NParams() < kNumParams) AppendParam();
  SetSavedParamCount(kSavedParams);
  // Undo, redo and the A/B actions act whenever they are applied; the
  // host's initialisation must not trigger them.
  SetFirstActionParam(kUndo);

  // Step 4: the hub exists before anything registers with it.
  mHub = new ZeroObjectHub();
  mIsLoading = false;
  mCurrentPanel = kAdv;
  mThreshL = mThreshR = mHeldThreshL = mHeldThreshR = 1.0;
  mThreshStart = mThreshStop = 1.0;
  mThreshPosition = 0.0;

  // Step 6.
  mDisplayLo = 0.0;
  mDisplayHi = 1.0;
  mLatencyPending = true;
  mLatencyRequest = 0;
  mOversampleFactor = 0;

  // Step 9.
  mFadeIn = false;
  mFadeInCount = 0;
  mDirtyPanel = kAdv;
  mHasLowBand = mHasHighBand = false;
  for (auto& band : mBandGain) band[0] = band[1] = 1.0;

  // Step 11.
  InitParameters();
}

Ferromantle::~Ferromantle() {
  // The hub is deliberately not freed: the framework's destructor runs after
  // this body and deletes the editor, whose controls unregister from the hub
  // one by one. It stays allocated for the life of the process.
}

IPlugBase* MakePlug() {
  // Instances are built one at a time; the mutex lives until process exit.
  static std::recursive_mutex sFactoryMutex;
  std::lock_guard lock(sFactoryMutex);
  const IPlugInstanceInfo info{kBundleID, kViewFactoryClass};
  return new Ferromantle(info);
}
