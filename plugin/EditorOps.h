#pragma once
#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"

// The plug-in's three ways of acting on its editor's controls. Each does
// nothing while the plug-in has no editor.
namespace EditorOps {

// Moves the controls of param to value; the parameter keeps its value and
// the host is not told.
inline void MoveControls(IPlugBase& plug, int param, double value, bool normalized = true) {
  if (IGraphics* g = plug.GetGUI()) g->SetParameterFromPlug(param, value, normalized);
}

inline void HideControls(IPlugBase& plug, int param, bool hide) {
  if (IGraphics* g = plug.GetGUI()) g->HideControl(param, hide);
}

inline void GrayOutControls(IPlugBase& plug, int param, bool gray) {
  if (IGraphics* g = plug.GetGUI()) g->GrayOutControl(param, gray);
}

inline void SetAllControlsDirty(IPlugBase& plug) {
  if (IGraphics* g = plug.GetGUI()) g->SetAllControlsDirty();
}

}  // namespace EditorOps
