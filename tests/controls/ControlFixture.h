#pragma once
#include <memory>

#include "framework/graphics/IGraphics.h"
#include "framework/platform/HeadlessPlatform.h"
#include "framework/plug/IPlugBase.h"
#include "core/ZeroObject.h"

// A bare plug-in with two threshold-like parameters (-44..0 dB, shape 0.5)
// and an open headless editor, for the controls to act on.
struct ControlFixture {
  ControlFixture()
      : plug(IPlugInstanceInfo{"test", "test"}, 2, "2-2", 0, "t", "", "t", 0x10000, 1, 1, 0, false,
             false, false, 0) {
    for (int i = 0; i < 2; ++i) plug.GetParam(i)->InitDouble("Thresh", 0.0, -44.0, 0.0, 0.01, "dB", "", 0.5);
    g = new IGraphics(&plug, 720, 504, 30);
    g->SetPlatform(&platform);
    plug.AttachGraphics(g);
    g->SetStrictDrawing(true);
    g->OpenWindow();
  }
  ~ControlFixture() { g->SetPlatform(nullptr); }

  // Declared first, destroyed last: the editor's controls unregister from
  // the hub while the plug-in deletes its editor.
  ZeroObjectHub hub;
  HeadlessPlatform platform;
  IPlugBase plug;
  IGraphics* g = nullptr;
};
