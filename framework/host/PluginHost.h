#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/plug/IHostCallbacks.h"
#include "framework/plug/IPlugAU.h"

// How a host sees one parameter.
struct HostParamInfo {
  enum class Unit { Generic, Boolean, Indexed, Custom };
  int id = 0;
  std::string name;
  bool readable = true, writable = false, meta = false, globalMeta = false;
  Unit unit = Unit::Generic;
  std::string customUnit;
  double min = 0.0, max = 1.0, defaultValue = 0.0;
  std::string displayText;  // of the value the parameter holds now
};

const char* UnitName(HostParamInfo::Unit unit);

// Plays the host's part at the plug-in boundary: opens the plug-in through
// its factory, initialises it, lists and sets parameters, reads latency and
// closes it. It also hears what the plug-in tells its host.
//
// Threads: a host object is driven from one thread, except that Render may
// run on another (the audio thread) while that thread changes parameters.
// Render allocates nothing and takes no lock; SetSampleRate, SetMaxBlockSize,
// and SetBypass must not run while a Render is in progress; Reset and Settle
// may (the plug-in hands its storage over to them safely).
class PluginHost : public IHostCallbacks {
 public:
  using Factory = std::function<IPlugBase*()>;

  explicit PluginHost(Factory factory, std::string hostBundleId = "org.ferromantle.host");
  ~PluginHost() override;
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Creates the instance and drops the preset slots it left empty.
  bool Open();
  // The host's initialise call: OnParamChange for every parameter before
  // the plug-in's action parameters.
  void Initialize();
  void Close();
  bool IsOpen() const { return mPlug != nullptr; }
  IPlugBase* Plug() const { return mPlug.get(); }

  int NParams() const;
  std::vector<HostParamInfo> ListParameters() const;
  HostParamInfo ParameterInfo(int id) const;
  // Clamped into range; false for an unknown id or a non-finite value.
  bool SetParameter(int id, double value);
  double GetParameter(int id) const;
  int GetLatency() const;

  // ---- saved state and factory presets
  // The dictionary a host keeps in its project ("name", "data"); false (and
  // the dictionary unchanged) when the plug-in cannot write its state.
  bool SaveState(HostStateDictionary& dict);
  // False, with nothing changed, when the plug-in refuses the state.
  bool RestoreState(const HostStateDictionary& dict);
  // The state chunk alone in a file, and back (a file above 1 MiB, or one
  // the plug-in refuses, answers false and changes nothing).
  bool SaveStateToFile(const std::string& path);
  bool RestoreStateFromFile(const std::string& path);
  // The factory presets as the host lists them: the filled slots, in order.
  std::vector<std::string> ListPresets() const;
  bool ChoosePreset(int idx);
  // The first preset of that name.
  bool ChoosePreset(const std::string& name);
  int CurrentPreset() const;

  // ---- the render path
  // Each of these resets the plug-in (under its mutex), as a host does after
  // changing the stream format or the bypass property.
  void SetSampleRate(double rate);
  // Sizes the conversion buffers; Render splits longer blocks into pieces.
  void SetMaxBlockSize(int frames);
  // While bypassed the input is copied through and block processing is not called.
  void SetBypass(bool bypass);
  bool IsBypassed() const { return mBypass; }
  void Reset();
  // Before the first frame of a stream that starts from the beginning (an
  // offline render): resets the plug-in and settles it, under its mutex, so
  // that the stream's first frame meets it as one a host has been running
  // on silence, whatever the setting applied since it was opened.
  void Settle();
  int MaxBlockSize() const { return mMaxBlock; }
  // One block of 32-bit float audio: nChannels is 1 (the one channel feeds
  // both inputs and the first output is kept) or 2. in and out may alias.
  // Answers false (and writes nothing) for another channel count.
  bool Render(const float* const* in, float* const* out, int nChannels, int nFrames) noexcept;
  // The same in 64-bit samples, for audio that 32 bits would round: the
  // plug-in's own precision, no conversion on the way.
  bool Render(const double* const* in, double* const* out, int nChannels, int nFrames) noexcept;
  // The latency the plug-in last announced through its host callbacks (-1 if
  // never), and a listener that Render calls on its own thread, after the
  // block in which the announced figure changed. Set it before rendering.
  int ReportedLatency() const { return mReportedLatency; }
  void SetLatencyListener(std::function<void(int)> listener) { mLatencyListener = std::move(listener); }

  // What the plug-in told its host.
  struct Event {
    enum Kind { Begin, Value, End, Latency, Program } kind;
    int param;
    double value;
  };
  const std::vector<Event>& Events() const { return mEvents; }
  void ClearEvents() { mEvents.clear(); }

  void BeginParamGesture(int param) override;
  void ParamValueChanged(int param, double normalized) override;
  void EndParamGesture(int param) override;
  void LatencyChanged(int samples) noexcept override;
  void ProgramChanged() override;

 private:
  Factory mFactory;
  std::string mHostBundleId;
  std::unique_ptr<IPlugBase> mPlug;
  IPlugAU* mAU = nullptr;  // mPlug as an Audio Unit, when it is one
  std::vector<Event> mEvents;
  Relaxed<int> mReportedLatency{-1};
  int mNotifiedLatency = -1;
  std::function<void(int)> mLatencyListener;
  bool mBypass = false;
  int mMaxBlock = 0;
  std::vector<double> mIn[2], mOut[2];

  void SizeBuffers(int frames);
  template <typename Sample>
  bool RenderBlock(const Sample* const* in, Sample* const* out, int nChannels, int nFrames) noexcept;
  template <typename Sample>
  void RenderPiece(const Sample* const* in, Sample* const* out, int nChannels, int offset,
                   int nFrames) noexcept;
};
