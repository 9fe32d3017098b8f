#pragma once
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"
#include "presets/QEX_IPresetControl.h"

// One instance per fuzzing process, opened as a host opens it, with the
// preset menu's factory texts and the factory slots in place. Inputs are
// applied to it one after another, so each starts from where the last left.
inline PluginHost& FuzzHost() {
  static PluginHost* host = [] {
    auto* h = new PluginHost([] {
      auto* plug = static_cast<Ferromantle*>(MakePlug());
      if (plug->mPresetControl && plug->mPresetControl->FactoryPresets().empty()) plug->MakeFactoryPresets();
      return static_cast<IPlugBase*>(plug);
    });
    h->Open();
    h->Initialize();
    return h;
  }();
  return *host;
}

inline Ferromantle& FuzzPlug() { return *static_cast<Ferromantle*>(FuzzHost().Plug()); }
