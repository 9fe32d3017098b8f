#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/platform/HeadlessPlatform.h"
#include "plugin/Ferromantle.h"
#include "core/ParamIds.h"
#include "presets/QEX_IPresetControl.h"

// Records every status text posted on a hub.
class StatusLog : public ZeroObject {
 public:
  void SetMessage(std::string text) override { texts.push_back(std::move(text)); }
  std::vector<std::string> texts;
};

// The plug-in with its notice watched: whether the loading flag was set and
// whether another thread could take the plug mutex while the notice ran.
class WatchedPlug : public Ferromantle {
 public:
  WatchedPlug() : Ferromantle(IPlugInstanceInfo{"com.Qex-Audio.audiounit.Ferromantle", "Ferromantle_View"}) {}
  void PresetsChangedByHost() override {
    ++notices;
    loadingDuringNotice = mIsLoading;
    bool taken = false;
    std::thread other([&] {
      taken = GetMutex().TryEnter();
      if (taken) GetMutex().Leave();
    });
    other.join();
    mutexFreeDuringNotice = taken;
    Ferromantle::PresetsChangedByHost();
  }
  int notices = 0;
  bool loadingDuringNotice = false;
  bool mutexFreeDuringNotice = true;
};

// A plug-in with its editor on a headless platform; the constructor has built
// the preset button and given it the factory presets.
class PresetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = std::make_unique<WatchedPlug>();
    gui = plug->GetGUI();
    gui->SetPlatform(&platform);
    plug->PruneUninitializedPresets();  // as a host does at open
    control = plug->mPresetControl;
    ASSERT_NE(control, nullptr);
    status.Register(plug->GetHub());
    folder = std::filesystem::temp_directory_path() /
             ("presets_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  double Value(int id) const { return plug->GetParam(id)->Value(); }
  void Set(int id, double v) { plug->GetParam(id)->Set(v); }
  std::string Path(const char* name) const { return (folder / name).string(); }
  void ClickButton() {
    IMouseMod mod(true);
    gui->OnMouseDown(5, 495, &mod);
    gui->OnMouseUp(5, 495, &mod);
  }
  void Choose(std::vector<int> path) {
    platform.QueueMenuChoice(std::move(path));
    ClickButton();
  }

  HeadlessPlatform platform;
  std::unique_ptr<WatchedPlug> plug;
  // Registered on the plug-in's hub, which the plug-in owns: declared after
  // it, so that it leaves the hub before the hub goes.
  StatusLog status;
  IGraphics* gui = nullptr;
  QEX_IPresetControl* control = nullptr;
  std::filesystem::path folder;
};
