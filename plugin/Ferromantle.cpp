#include "plugin/Ferromantle.h"

#include <memory>
#include <mutex>

#include "framework/graphics/IGraphics.h"
#include "plugin/FerromantleIdentity.h"

using namespace FerromantleIdentity;

Ferromantle::Ferromantle(const IPlugInstanceInfo& info)
    : IPlugAU(info, kSavedParams, kChannelIO, kPresetSlots, kEffectName, kProductName, kMfrName,
              kVersion, kUniqueID, kMfrID, kInitialLatency, false, true, false, 0) {
  // The member initialisers have built the parameter copies at their
  // starting values and the engine's objects (followers, envelopes,
  // oversamplers, crossover filters, history, A/B store, control groups),
  // none of them registered anywhere yet.

  // The editor's parameters join the framework's list before anything reads
  // a parameter, so the host sees all of them; only the effect's own first 47
  // are saved.
  while (NParams() < kNumParams) AppendParam();
  SetSavedParamCount(kSavedParams);
  // Undo, redo and the A/B actions act whenever they are applied; the
  // host's initialisation must not trigger them.
  SetFirstActionParam(kUndo);

  // The hub exists before any follower, control group or control registers
  // with it. The loading flag, the panel shown and the threshold values start
  // here too.
  mHub = mOwnedHub.get();
  mIsLoading = false;
  mCurrentPanel = kAdv;
  mThreshL = mThreshR = mHeldThreshL = mHeldThreshR = 1.0;
  mThreshStart = mThreshStop = 1.0;
  mThreshPosition = 0.0;

  // The followers the meters and readouts use join the hub, so that they
  // answer the clear message; the two RMS averagers stay off it.
  static constexpr int kRegisteredFollowers[] = {0, 1, 8, 9, 2, 3, 10, 11,
                                                 4, 5, 6, 7, 14, 15, 16, 17};
  mEnv[2].SetClearGroup(kClearOutputPeaks);
  mEnv[3].SetClearGroup(kClearOutputPeaks);
  for (int i : kRegisteredFollowers) {
    mEnv[i].SetValue(0.0);
    mEnv[i].Register(mHub);
  }

  // The display range that the meters and histories share is set before the
  // editor's controls are given pointers to it. The latency request, 0
  // samples since oversampling starts off, is pending: the first reset or
  // audio block hands it to the framework, and until then the initial
  // latency stands.
  mDisplayLo = 0.0;
  mDisplayHi = 1.0;
  mLatencyPending = true;
  mLatencyRequest = 0;
  mOversampleFactor = 0;

  // Every delay line starts as long as the latency announced so far, so the
  // audio path finds its buffers whatever comes first.
  const int initialLatency = GetLatency();
  for (auto& band : mBandDelay)
    for (auto& line : band) line = std::make_unique<LatencyDelayLine>(initialLatency);
  for (auto& line : mDryDelay) line.Resize(initialLatency);

  // Each group's four Linkwitz-Riley filters get their second section (fourth
  // order); its all-pass stays one section. This allocates, so it is done
  // here, never on the audio thread.
  for (int g = 0; g < 4; ++g) SetCrossoverGroupOrders(&mCrossover[g * kCrossoverGroupSize]);

  // The rest of the engine's starting state, settled before any parameter
  // change can read it: no fade-in running, neither an EQ low nor an EQ high
  // band until the corners are set up, every band at unity gain, and the
  // advanced panel (the one the editor opens on) as the panel an A/B slot
  // stores.
  mFadeIn = false;
  mFadeInCount = 0;
  mDirtyPanel = kAdv;
  mHasLowBand = mHasHighBand = false;
  for (auto& band : mBandGain) band[0] = band[1] = 1.0;

  // The control groups join the hub before the parameters and the editor's
  // controls are added to them.
  mControlSettings.Register(mHub);

  // Every parameter's range, texts, flags and group; the undo history takes
  // its first snapshot once the saved ones are all initialised. The editor's
  // controls, built next, read these parameters.
  InitParameters();

  // A text preset is applied with the loading flag set, which keeps the band
  // logic from deciding which crossover bands exist; it decides once the
  // flag is clear, as after a preset chosen by the host.
  mTextPresets.SetAfterLoad([this] {
    WDL_MutexLock lock(GetMutexPtr());
    UpdateEqBands();
  });

  // The whole editor, built before it is attached; its controls register with
  // the hub and the control groups made above.
  std::unique_ptr<IGraphics> graphics = BuildEditor();

  // The host's preset slots and the menu's text presets, once the editor has
  // made the preset menu. Only here is the host asked which host it is (one
  // host gets no factory slots).
  MakeFactoryPresets();

  // Attaching pushes every parameter's value into its controls.
  IGraphics* pGraphics = graphics.release();
  AttachGraphics(pGraphics);
  pGraphics->SetStrictDrawing(true);
  // Both histories hold only their sentinels: neither button has a step
  // to offer yet.
  mUndo.UpdateButtons();

  // Both A/B slots start as the constructed setting, with no panel: taken
  // only now, when every parameter and control exists.
  mAB.Init(this);
  mAB.Store(1, -1);
  mAB.Store(0, -1);
  mAB.mCurrentSlot = 0;

  // Last, with the editor attached: it opens on the advanced panel, settings
  // closed, the other panels' controls hidden.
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
