#pragma once
#include <gtest/gtest.h>

#include "framework/graphics/IGraphics.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

// The plug-in as a host opens and initialises it, with its editor's
// graphics object (the view itself stays closed).
struct OpenedPlug : ::testing::Test {
  PluginHost host{MakePlug};
  Ferromantle* plug = nullptr;
  IGraphics* g = nullptr;

  void SetUp() override {
    ASSERT_TRUE(host.Open());
    host.Initialize();
    plug = static_cast<Ferromantle*>(host.Plug());
    g = plug->GetGUI();
    ASSERT_NE(g, nullptr);
  }
};
