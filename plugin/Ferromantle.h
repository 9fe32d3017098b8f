#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "dsp/CascadeFilter.h"
#include "dsp/CrossoverBands.h"
#include "dsp/LatencyDelayLine.h"
#include "dsp/OversamplerPair.h"
#include "dsp/ThresholdEnvelope.h"
#include "dsp/VU_Envelope.h"
#include "framework/plug/IPlugAU.h"
#include "framework/plug/Relaxed.h"
#include "core/ControlSettings.h"
#include "core/ParamIds.h"
#include "core/ZeroObject.h"
#include "plugin/CrossoverHandover.h"
#include "plugin/EngineGuard.h"
#include "plugin/HubOwner.h"
#include "presets/ABCompare.h"
#include "presets/TextPresets.h"
#include "presets/Undo.h"

class HLineControl;
class rHx2;
class IMeter;
class IMeterBar;
class IMeterRange;
class IVUFireDisplay;
class ITextVU;
class ITextControl;
class QEX_IPresetControl;
class vuLines;
class QEX_IKnobControlText;

// The effect: one object per plug-in instance the host opens.
//
// Threads: the constructor and destructor run on the thread that opens and
// closes the component. Parameter changes, reset and state run under the
// plug mutex on the host's or the editor's thread and write the parameter
// copies below; the audio thread reads those copies without a lock (they are
// relaxed atomics) and writes the engine's running state.
//
// The operations are spread over files by concern: construction and
// teardown (Ferromantle.cpp), the parameter table (ParameterTable.cpp), block
// processing (FerromantleProcess.cpp), one channel's band split and clipper
// (FerromantleChannel.h), reset and settling (FerromantleReset.cpp), the
// oversampling and crossover set-ups (FerromantleSetup.cpp).
class Ferromantle : private HubOwner, public IPlugAU {
 public:
  explicit Ferromantle(const IPlugInstanceInfo& info);
  ~Ferromantle() override;

  ZeroObjectHub* GetHub() const { return mHub; }

  // Under the plug mutex; ids outside 0..62 are ignored. Runs the concerns
  // below in this order for the changed id.
  void OnParamChange(int paramIdx) override;
  // Under the plug mutex: the engine back to silence, the followers' times
  // for the current sample rate, a pending latency handed over.
  void Reset() override;
  // Under the plug mutex, when a stream starts from its first frame: the
  // threshold glides, the held thresholds and the thresholds in force stand
  // at the start threshold, where a long silence leaves them, and no fade is
  // pending. A host that keeps running never calls it: there the glide
  // starts from full scale as the engine was built.
  void Settle() override;
  // Audio thread, no lock, no allocation.
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) noexcept override;
  // The length of the fade after an oversampling change, in samples at a
  // sample rate (a quarter of a second); the fade ends within its whole part
  // plus 101 samples of audio.
  static double FadeInLength(double sampleRate) { return std::clamp(0.25 * sampleRate, 1.0, sampleRate); }

  // Under the plug mutex (parameter change). Chooses the factor, redesigns
  // the oversamplers, sets the latency request and sizes the delay lines;
  // waits for a running block to end first.
  void SetupOversampling();
  // Designs the crossovers for the corners and the sample rate; the running
  // block keeps its coefficients and the next block takes the new ones.
  void SetupCrossovers();
  // Fills mBandGain from "Gain Select" and the three band gains.
  void UpdateBandGains();

  // What one processing channel gives for one sample.
  struct ChannelResult {
    double output;      // output gain applied (unless the second clip follows)
    double inputLevel;  // linear level entering the clipper
    double excess;      // shaped amount the clipper removed
  };
  // The settings both channels of one sample frame use, read once per frame.
  struct FrameSettings {
    double inGain, clipShape, harmonics, outGain;
    double bandGain[3][2];
    int factor, gainSelect;
    bool lowProcess, midProcess, highProcess;
    bool lowSolo, midSolo, highSolo;
    bool hasLowBand, hasHighBand;

    bool AnyProcess() const noexcept { return lowProcess || midProcess || highProcess; }
    // No band clipped on its own and "Out Gain" (any value but the other
    // two): the unsplit input is clipped, then split and gained.
    bool PostMode() const noexcept {
      return !AnyProcess() && gainSelect != kGainSelectIn && gainSelect != kGainSelectSideChain;
    }
    // The bands of the split: those that exist, except that post mode splits
    // at both corners when neither does.
    bool FormsLowBand() const noexcept { return hasLowBand || (PostMode() && !hasHighBand); }
    bool FormsHighBand() const noexcept { return hasHighBand || (PostMode() && !hasLowBand); }
    // Sum mode with a band and post mode split the clipped channel and add
    // its bands up again, which turns its phase: a channel that mid/side
    // leaves unclipped takes the same turn through a split of its own.
    bool UnclippedFollowsSplit() const noexcept {
      return PostMode() ||
             (!AnyProcess() && gainSelect == kGainSelectIn && (hasLowBand || hasHighBand));
    }
    // Oversampled post mode splits the clipped channel on the decimator's
    // output, the oversampling latency after its input. The channel's
    // filters serve whichever role a "Process" switch gives the channel, so
    // the unclipped one is split as late, after its delay line, and not
    // ahead with the input; and each role keeps the other one's path
    // running, so that a switch finds filters, line and oversampler where a
    // channel that always had the new role would have them.
    bool UnclippedSplitsDelayed() const noexcept { return PostMode() && factor != 0; }
  };
  // One channel's band split, gains, solos and clip (oversampled when the
  // factor is not 0). Defined inline in FerromantleChannel.h, which block
  // processing includes so that the per-sample call is inlined. split: x's
  // bands from the channel's crossovers, run ahead for a stretch of samples,
  // wherever the channel splits in front of the clipper; filters: the
  // channel's crossover group (the split after the clipper); pairs: its low,
  // mid and high oversampler pairs; delays: its low, mid and high band lines.
  ChannelResult ProcessChannel(const FrameSettings& f, double x, const Bands& split,
                               double threshold, CascadeFilter* filters, OversamplerPair* pairs,
                               LatencyDelayLine* const* delays, bool clipThisChannel) noexcept;

  // Run by the constructor once the editor layout has created
  // mPresetControl, before the editor is attached: fills the factory preset
  // slots (none in one host) and gives the preset menu its factory text
  // presets.
  void MakeFactoryPresets();

  // ---- control of loading and messages
  bool mIsLoading = false;
  // Set while every state parameter is re-applied in id order.
  bool mApplyingState = false;
  // The hub HubOwner keeps: the editor's controls unregister from it after
  // the plug-in's own destructor body has run, so it lives in a base.
  ZeroObjectHub* mHub = nullptr;

  // ---- parameter copies, in the units the engine and the editor want
  Relaxed<double> mInGain{1.0};
  Relaxed<double> mClipShape{1.0};
  Relaxed<double> mHarmonics{1.0};
  Relaxed<double> mThreshStart{1.0};
  Relaxed<double> mThreshStop{1.0};
  Relaxed<double> mAttackMs{100.0};
  Relaxed<double> mReleaseMs{1000.0};
  Relaxed<double> mOutGain{1.0};
  Relaxed<double> mHistorySeconds{10.0};
  Relaxed<double> mInColor{80.0}, mOutColor{190.0}, mClipColor{255.0}, mThreshColor{0.0};
  Relaxed<double> mHpfHz{20.0}, mLpfHz{20000.0};
  Relaxed<double> mLowGain{1.0}, mHighGain{1.0}, mMidGain{1.0};
  Relaxed<bool> mShowIn{true}, mShowThresh{true}, mShowOut{true}, mShowClip{false};
  Relaxed<int> mOversampleRequest{0};
  Relaxed<double> mMix{1.0};
  Relaxed<double> mMeterFloorDb{-24.0};
  Relaxed<bool> mLink{false}, mBypass{false}, mPause{false};
  Relaxed<bool> mLowSolo{false}, mMidSolo{false}, mHighSolo{false};
  Relaxed<bool> mLowProcess{false}, mMidProcess{false}, mHighProcess{false};
  Relaxed<bool> mDouble{false};
  Relaxed<int> mThreshCalc{2};
  Relaxed<bool> mMSMode{false}, mMSolo{false}, mSSolo{false}, mMProcess{false}, mSProcess{false};
  Relaxed<double> mMGain{1.0}, mSGain{1.0};
  Relaxed<double> mWidth{1.0};
  Relaxed<int> mGainSelect{1};

  // ---- audio engine state (scalars; the engine's objects follow below)
  Relaxed<double> mThreshL{1.0}, mThreshR{1.0};
  Relaxed<double> mThreshPosition{0.0};
  Relaxed<double> mHeldThreshL{1.0}, mHeldThreshR{1.0};
  Relaxed<int> mLatencyRequest{0};
  Relaxed<bool> mLatencyPending{true};
  Relaxed<double> mRms[2] = {0.0, 0.0};
  Relaxed<double> mSlowPeak[2] = {0.0, 0.0};
  // The shared display range of meters, histories and lines; never changed.
  double mDisplayLo = 0.0;
  double mDisplayHi = 1.0;
  Relaxed<double> mBandGain[3][2] = {{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}};
  Relaxed<bool> mFadeIn{false};
  Relaxed<int> mFadeInCount{0};
  Relaxed<int> mOversampleFactor{0};
  Relaxed<bool> mHasLowBand{false}, mHasHighBand{false};

  // ---- audio engine objects
  VU_Envelope mEnv[18];
  ThresholdEnvelope mThreshEnv[2];
  OversamplerPair mOversampler[8];
  LatencyDelayLine mDryDelay[2];
  std::unique_ptr<LatencyDelayLine> mBandDelay[3][2];  // [band low/mid/high][channel]
  // Four crossover groups (channel 0, channel 1, dry left, dry right) of
  // kCrossoverGroupSize filters each, in the group's role order.
  CascadeFilter mCrossover[4 * kCrossoverGroupSize];
  // The storage above is reshaped (set-ups, reset) only while this guard is
  // held; the audio thread claims it for each block without waiting.
  EngineGuard mEngineGuard;
  // New crossover coefficients, taken over by the audio thread at a block's start.
  CrossoverHandover mCrossoverHandover;
  // "Link" switched on: both envelopes start from this value (< 0: none
  // pending); the audio thread applies it at the next block's start.
  Relaxed<double> mLinkEnvelopeStart{-1.0};

  // ---- editor state and non-owning pointers to the editor's controls
  int mCurrentPanel = kAdv;
  int mOutReadoutIdx[2] = {-1, -1};
  int mDirtyPanel = kAdv;
  HLineControl* mThreshLines = nullptr;
  rHx2* mHistory[5] = {};
  IMeter* mMeter[4] = {};
  IMeterBar* mMeterBar[4] = {};
  IMeter* mGrMeter[2] = {};
  IMeterBar* mGrMeterBar[2] = {};
  IMeterRange* mMeterRange[2] = {};
  IVUFireDisplay* mFireDisplay = nullptr;
  ITextVU* mGrReadout[2] = {};
  ITextControl* mChannelLabel[2] = {};
  QEX_IPresetControl* mPresetControl = nullptr;
  vuLines* mScale[4] = {};
  QEX_IKnobControlText* mRangeKnob[4] = {};
  std::vector<QEX_IKnobControlText*> mRangeKnobs;

  // ---- owned objects. Destroyed in reverse order: the control groups
  // (unregistering from the hub) first, then the A/B store, then the undo
  // history, then the text presets.
  // The text presets, which the preset menu and the text-preset operations
  // share; the menu holds a pointer to it and uses it only from its actions.
  TextPresets mTextPresets{this, ParamEnumNames, &mIsLoading, mOwnedHub.get()};
  Undo mUndo;
  ABCompare mAB;
  ControlSettings mControlSettings;

  // ---- panels (FerromantlePanels.cpp). Under the plug mutex from parameter
  // change, or on the editor's thread from the presets-changed notice.
  // Shows a panel by its id (kSettingsShow, kAdv, kMS, kEQ; any other id
  // shows the advanced panel).
  void ShowPanel(int panel);
  // The editor's opening state: advanced panel, settings closed.
  void ResetPanels();
  // Decides from HPF and LPF which crossover bands exist (unless a state is
  // being loaded), resets and hides the controls of the bands that do not,
  // then redesigns the crossovers and stages the band gains.
  void UpdateEqBands();

  // ---- saved state (FerromantleState.cpp). Each takes the plug mutex.
  // The header, then the 47 saved values; answers SerializeParams' result.
  bool SerializeState(ByteChunk* chunk) override;
  // Version, a reserved word, each range knob's parameter and set, end mark.
  void WriteStateHeader(ByteChunk* chunk);
  // Reads any of the three layouts at startPos; answers the position after
  // the values, startPos when it is negative, or -1 for a chunk that is too
  // short or holds a value that is not finite (nothing is changed then).
  int UnserializeState(const ByteChunk* chunk, int startPos) override;
  // After a preset or file load: every state parameter re-applied, the
  // advanced panel, the A/B slot stored, panels reset, bands recomputed.
  void PresetsChangedByHost() override;

  // ---- text presets (FerromantleTextPresets.cpp), through mTextPresets as
  // the preset menu's file actions save and load them, with the same status
  // texts.
  bool MakeTextPresetFile(std::string& file) override;
  bool LoadTextPresetFromBytes(const uint8_t* data, size_t size) override;

 private:
  // ---- parameter-change dispatch by concern (FerromantleDispatch.cpp calls them)
  // Engine members and set-ups (FerromantleEngineParams.cpp).
  void OnEngineParamChange(int id);
  // Meters, scales, histories, trail and their colours (FerromantleDisplayParams.cpp).
  void OnDisplayParamChange(int id);
  // Panels, groups, tabs, undo/redo, A/B, threshold lines (FerromantlePanelParams.cpp).
  void OnPanelParamChange(int id);
  // The tabs' row (kAdv, kMS, kEQ) and the A/B switch's row (kABCompare).
  void OnTabChange(int tab, bool on);
  void OnABSwitch(double v);
  // OnParamChange for every state parameter in id order, then the end
  // threshold again (its row depends on Link, which comes later).
  void ReapplyStateParams();

  // ---- the engine's hand-over to the editor (FerromantleEditorFeed.cpp); the
  // audio thread calls them only while the plug-in has its graphics object.
  // After each stretch of samples: rows[i][k] is sample i of mHistory[k]
  // (rows of rHx2::kRowLanes).
  void PushHistoryBlock(const double (*rows)[8], int n) noexcept;
  // At the end of every block: meters, readouts, trail and range bands.
  void FeedEditorBlock() noexcept;

  // ---- block processing helpers (FerromantleProcess.cpp)
  void ProcessBlock(double** inputs, double** outputs, int nFrames) noexcept;
  FrameSettings ReadFrameSettings(int factor) const noexcept;
  void EndOfBlock() noexcept;

  // Every parameter's range, texts, flags and groups, run by the constructor
  // once the hub and the control groups exist and before the editor is built
  // (its controls read the parameters).
  void InitParameters();
  void InitParameter(int id);
  void SetCopyFromDefault(int id);

  // The editor with every control in its order, the pointers above kept
  // (EditorLayout.cpp). The constructor builds it once the parameters are
  // initialised and attaches it after the factory presets are made.
  std::unique_ptr<IGraphics> BuildEditor();
};

// The factory the component entry calls: a new instance, built under a
// process-wide lock so that instances are constructed one at a time.
IPlugBase* MakePlug();
