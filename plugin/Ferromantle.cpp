#include "plugin/Ferromantle.h"

#include <memory>
#include <mutex>

#include "framework/graphics/IGraphics.h"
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
  mHub = mOwnedHub.get();
  mIsLoading = false;
  mCurrentPanel = kAdv;
  mThreshL = mThreshR = mHeldThreshL = mHeldThreshR = 1.0;
  mThreshStart = mThreshStop = 1.0;
  mThreshPosition = 0.0;

  // Step 5: the followers the meters and readouts use answer the clear
  // message; the two RMS averagers stay off the hub.
  static constexpr int kRegisteredFollowers[] = {0, 1, 8, 9, 2, 3, 10, 11,
                                                 4, 5, 6, 7, 14, 15, 16, 17};
  mEnv[2].SetClearGroup(kClearOutputPeaks);
  mEnv[3].SetClearGroup(kClearOutputPeaks);
  for (int i : kRegisteredFollowers) {
    mEnv[i].SetValue(0.0);
    mEnv[i].Register(mHub);
  }

  // Step 6.
  mDisplayLo = 0.0;
  mDisplayHi = 1.0;
  mLatencyPending = true;
  mLatencyRequest = 0;
  mOversampleFactor = 0;

  // Step 7: every delay line starts as long as the latency announced so far.
  const int initialLatency = GetLatency();
  for (auto& band : mBandDelay)
    for (auto& line : band) line = std::make_unique<LatencyDelayLine>(initialLatency);
  for (auto& line : mDryDelay) line.Resize(initialLatency);

  // Step 8: each crossover is two identical sections (fourth order).
  for (int g = 0; g < 4; ++g) SetCrossoverGroupOrders(&mCrossover[g * kCrossoverGroupSize]);

  // Step 9.
  mFadeIn = false;
  mFadeInCount = 0;
  mDirtyPanel = kAdv;
  mHasLowBand = mHasHighBand = false;
  for (auto& band : mBandGain) band[0] = band[1] = 1.0;

  // Step 10.
  mControlSettings.Register(mHub);

  // Step 11.
  InitParameters();

  // Step 12: the whole editor, built before it is attached.
  std::unique_ptr<IGraphics> graphics = BuildEditor();

  // Step 13: the host's preset slots and the menu's text presets.
  MakeFactoryPresets();

  // Step 14: attaching pushes every parameter's value into its controls.
  IGraphics* pGraphics = graphics.release();
  AttachGraphics(pGraphics);
  pGraphics->SetStrictDrawing(true);
  // Both histories hold only their sentinels: neither button has a step
  // to offer yet.
  mUndo.UpdateButtons();

  // Step 15: both A/B slots start as the constructed setting, with no panel.
  mAB.Init(this);
  mAB.Store(1, -1);
  mAB.Store(0, -1);
  mAB.mCurrentSlot = 0;

  // Step 16: the editor opens on the advanced panel, settings closed.
  ResetPanels();
}

Ferromantle::~Ferromantle() {
  // The engine's members go with the object: band lines, filter stages,
  // oversampler halves and followers (which unregister from the hub).
  // The hub is not freed here: the framework's destructor runs after this
  // body and deletes the editor, whose controls unregister from the hub one
  // by one. HubOwner, a base destroyed after the framework's, frees it.
}

IPlugBase* MakePlug() {
  // Instances are built one at a time; the mutex lives until process exit.
  static std::recursive_mutex sFactoryMutex;
  std::lock_guard lock(sFactoryMutex);
  const IPlugInstanceInfo info{kBundleID, kViewFactoryClass};
  return new Ferromantle(info);
}
