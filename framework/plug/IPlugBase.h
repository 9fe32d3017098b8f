#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/plug/ByteChunk.h"
#include "framework/plug/IGraphicsLink.h"
#include "framework/plug/IHostCallbacks.h"
#include "framework/plug/IParam.h"
#include "framework/plug/IPreset.h"
#include "framework/plug/Relaxed.h"
#include "framework/plug/WDL_Mutex.h"

class IGraphics;

// What the entry point hands the plug-in's constructor.
struct IPlugInstanceInfo {
  std::string mBundleID;
  std::string mCocoaViewFactoryClassName;
};

struct ChannelIOConfig {
  int mNIn;
  int mNOut;
};

// The plug-in base: identity, the parameter list, preset slots, the plug
// mutex, latency and the traffic with host and editor. A plug-in derives
// from it (through IPlugAU) and overrides the virtual operations.
//
// Threads: unless noted, operations run on the host's main thread or the
// editor's thread. ProcessDoubleReplacing runs on the audio thread without
// the plug mutex; GetLatency/SetLatency and GetSampleRate may be called there.
class IPlugBase {
 public:
  IPlugBase(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
            const char* effectName, const char* productName, const char* mfrName,
            int vendorVersion, int uniqueID, int mfrID, int latency, bool plugDoesMidi,
            bool plugDoesChunks, bool plugIsInst, int plugScChans);
  virtual ~IPlugBase();
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // ---- operations the plug-in overrides
  // Called with the plug mutex held, on the host's reset and after a new
  // sample rate, maximum block size or host bypass state.
  virtual void Reset() {}
  // Called with the plug mutex held, after a reset, when a host starts a
  // stream from its first frame (an offline render): whatever the plug-in
  // glides or fades towards its setting stands where a long silence would
  // have left it, and nothing is left pending, so that the stream meets the
  // plug-in as in a host that has been running.
  virtual void Settle() {}
  // Called with the plug mutex held after a parameter's value was stored.
  virtual void OnParamChange(int /*paramIdx*/) {}
  // Audio thread, no lock: two input and two output channel pointers.
  virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
  virtual bool SerializeState(ByteChunk* chunk) { return SerializeParams(chunk); }
  // Answers the position after what was read, or a negative value on failure.
  virtual int UnserializeState(const ByteChunk* chunk, int startPos) {
    return UnserializeParams(chunk, startPos);
  }
  virtual void PresetsChangedByHost() {}

  // ---- identity
  const char* GetEffectName() const { return mEffectName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  // 0x00020303 raw, or 20303 with decimal = true.
  int GetEffectVersion(bool decimal) const;
  std::string GetEffectVersionStr() const;
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  const IPlugInstanceInfo& GetInstanceInfo() const { return mInstanceInfo; }
  const std::vector<ChannelIOConfig>& GetChannelIO() const { return mChannelIO; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool IsInstrument() const { return mIsInstrument; }
  bool DoesMIDI() const { return mDoesMidi; }
  // 2: Audio Units (0 VST, 1 VST3, 3 RTAS, 4 AAX).
  int GetAPI() const { return 2; }
  const char* GetArchString() const;
  // The host application, looked up once from its identifier.
  int GetHost();

  // ---- parameters
  int NParams() const { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int idx) const;
  // Appends a parameter in its constructed state and answers its index.
  int AppendParam();
  int SavedParamCount() const { return mParamCount; }
  void SetSavedParamCount(int n) { mParamCount = n; }

  // The editor's route: store the real value of a normalised one, tell the
  // host, run OnParamChange, all under the plug mutex.
  void SetParameterFromGUI(int idx, double normalizedValue);
  // The host's route: refuse a non-finite value, store it clamped, move the
  // editor's controls, run OnParamChange, all under the plug mutex. Answers
  // false for an unknown id or a refused value.
  bool SetParameterFromHost(int idx, double value);
  void BeginInformHostOfParamChange(int idx);
  void InformHostOfParamChange(int idx, double normalizedValue);
  void EndInformHostOfParamChange(int idx);
  void InformHostOfProgramChange();
  // The host's initialise: OnParamChange for every parameter before the
  // first action parameter (all of them when none is set).
  virtual void OnHostInitialize();
  // Parameters from this id on are actions that act whenever they are
  // applied (undo, A/B copy); passes that re-derive state stop before them.
  void SetFirstActionParam(int id) { mFirstActionParam = id; }
  int GetFirstActionParam() const { return mFirstActionParam < 0 ? NParams() : mFirstActionParam; }

  // ---- host environment
  double GetSampleRate() const { return mSampleRate; }
  void SetSampleRate(double rate) { mSampleRate = rate; }
  int GetBlockSize() const { return mBlockSize; }
  void SetBlockSize(int n) { mBlockSize = n; }
  bool IsHostBypassed() const { return mHostBypass; }
  void SetHostBypass(bool bypass) { mHostBypass = bypass; }
  int GetLatency() const noexcept { return mLatency; }
  // Any thread, the audio thread included: hands the latency to the host.
  void SetLatency(int samples) noexcept;
  void SetHostCallbacks(IHostCallbacks* host) { mHostCallbacks = host; }
  IHostCallbacks* GetHostCallbacks() const { return mHostCallbacks; }

  WDL_Mutex& GetMutex() { return mMutex; }
  WDL_Mutex* GetMutexPtr() { return &mMutex; }

  // ---- editor
  template <class Graphics>
  void AttachGraphics(Graphics* g) { AttachGraphicsLink(g, g); }
  IGraphics* GetGUI() const { return mGraphics; }
  bool HasGUI() const { return mGraphics != nullptr; }
  // The editor as the plug-in core sees it (null before AttachGraphics).
  IGraphicsLink* GetGraphicsLink() const { return mGraphicsLink; }
  // Brings every parameter's controls to the parameter's current value.
  void RedrawParamControls();

  // ---- presets and state
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IPreset* GetPreset(int idx);
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  void SetCurrentPresetIdx(int idx) { mCurrentPresetIdx = idx; }
  const char* GetPresetName(int idx);
  // Removes the slots never filled; at component open, after construction.
  void PruneUninitializedPresets();
  // Appends the saved parameters' values (mParamCount f64) under the mutex.
  bool SerializeParams(ByteChunk* chunk);
  int UnserializeParams(const ByteChunk* chunk, int startPos);

  // ---- preset slots (PresetSlots.cpp). A slot is filled only while an
  // empty one is left; each answers whether it filled one.
  // count slots, in order, take the name and the state as it is now.
  bool MakeDefaultPreset(const char* name, int count);
  // The first empty slot takes the name and the base64 text decoded into a
  // zero-filled chunk of size bytes.
  bool MakePresetFromBlob(const char* name, const char* base64, int size);
  // The current slot takes the state as it is now, and the name unless it
  // is null or empty.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Applies a filled slot; only a state reader answer of 1 or more counts,
  // after which the slot becomes current, PresetsChangedByHost runs and
  // every control is brought to its parameter.
  bool RestorePreset(int idx);
  bool RestorePresetByName(const char* name);
  // The first slot of that name, or -1.
  int FindPresetByName(const char* name) const;
  // Per slot: name length (i32), name bytes, filled flag (1 byte), then a
  // filled slot's chunk unchanged.
  bool SerializePresets(ByteChunk* chunk);
  // Walks the slots in order, reading records at startPos; a filled record
  // is applied with UnserializeState and the slot then keeps the state as it
  // is now. The walk ends at the end of the list or at the first record that
  // runs past the chunk or is refused (that slot and the rest stay as they
  // were). Answers the position after the last record, or -1; applied, when
  // given, receives the number of records taken.
  int UnserializePresets(const ByteChunk* chunk, int startPos, int* applied = nullptr);

  // ---- program and bank files (ProgramFile.cpp, BankFile.cpp). Saves
  // answer false for an empty path or a file that cannot be written; loads
  // false for an empty path, an unreadable or oversized file or a refused
  // one, which changes nothing.
  bool SaveProgramAsFXP(const char* path);
  // The program file's bytes, for a caller that writes them itself.
  bool MakeProgramFile(std::vector<uint8_t>& file);
  bool LoadProgramFromFXP(const char* path);
  bool SaveBankAsFXB(const char* path);
  bool LoadBankFromFXB(const char* path);
  // The same loads from a file's bytes in memory (the path loads read the
  // file and call these); a buffer above kMaxPresetFileSize is refused.
  bool LoadProgramFromFXPBytes(const uint8_t* data, size_t size);
  bool LoadBankFromFXBBytes(const uint8_t* data, size_t size);

  // ---- text presets: the setting as a text file of named values, in a
  // format of the plug-in's own. A plug-in that has them overrides both; the
  // defaults answer false, for a plug-in that has none.
  // The bytes of a text preset file of the current setting.
  virtual bool MakeTextPresetFile(std::string& file) {
    file.clear();
    return false;
  }
  // Applies a text preset file's bytes; false when they are refused, which
  // changes no parameter.
  virtual bool LoadTextPresetFromBytes(const uint8_t* /*data*/, size_t /*size*/) { return false; }

 protected:
  // The saved-parameter count: the first mParamCount parameters are the
  // plug-in's state; the rest of the list is listed to the host only.
  int mParamCount;
  std::vector<IPreset> mPresets;
  int mCurrentPresetIdx = 0;

 private:
  bool HasCurrentPreset() const { return mCurrentPresetIdx >= 0 && mCurrentPresetIdx < NPresets(); }
  // After a file load: the current slot takes the state (and name), is
  // applied again and the host hears of it; without slots, the notice and
  // the redraw that a restore would bring.
  void AdoptLoadedState(const char* name);
  // The values of an FxCk program (63 big-endian floats at bytes) as
  // normalised values, in list order.
  void SetNormalizedFromFloats(const uint8_t* bytes);
  void AttachGraphicsLink(IGraphics* g, IGraphicsLink* link);

  IPlugInstanceInfo mInstanceInfo;
  std::string mEffectName, mProductName, mMfrName;
  int mVersion, mUniqueID, mMfrID;
  bool mDoesMidi, mStateChunks, mIsInstrument;
  int mSideChainChannels;
  std::vector<ChannelIOConfig> mChannelIO;
  std::vector<std::unique_ptr<IParam>> mParams;
  WDL_Mutex mMutex;
  Relaxed<int> mLatency;
  Relaxed<double> mSampleRate{44100.0};
  int mBlockSize = 1024;
  bool mHostBypass = false;
  int mHost = -1;  // kHostUninit until the first GetHost
  int mFirstActionParam = -1;
  IHostCallbacks* mHostCallbacks = nullptr;
  IGraphics* mGraphics = nullptr;
  IGraphicsLink* mGraphicsLink = nullptr;
};
