#pragma once

// What the plug-in tells its host. The host layer implements it; a plug-in
// without a host (a unit test) simply has none.
//
// Threads: parameter and gesture notices come from the editor's thread or
// whichever thread changed the parameter; latency notices can come from the
// audio thread, so an implementation must not block or allocate there.
class IHostCallbacks {
 public:
  virtual ~IHostCallbacks() = default;
  virtual void BeginParamGesture(int /*param*/) {}
  virtual void ParamValueChanged(int /*param*/, double /*normalized*/) {}
  virtual void EndParamGesture(int /*param*/) {}
  virtual void LatencyChanged(int /*samples*/) noexcept {}
  virtual void ProgramChanged() {}
};
