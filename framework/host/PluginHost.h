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
// Threads: a host object is driven from one thread, except that rendering
// (added with the audio path) may run on another.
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
};
